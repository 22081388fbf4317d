-- Repeated concatenation, as a learner would write it (not table.concat).
local s, count
for rep = 1, 20 do
  s = ""
  for i = 0, 39999 do
    s = s .. string.char(65 + i % 26)
  end
  count = 0
  for i = 1, #s do
    if string.sub(s, i, i) == "E" then count = count + 1 end
  end
end
print("length " .. #s)
print("count " .. count)
