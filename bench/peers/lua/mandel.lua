local total = 0
for row = 0, 23 do
  local line = ""
  local ci = -1.2 + row * 0.1
  for col = 0, 63 do
    local cr = -2.1 + col * 0.045
    local zr, zi, it = 0.0, 0.0, 0
    while it < 10000 and zr * zr + zi * zi < 4 do
      local t = zr * zr - zi * zi + cr
      zi = 2 * zr * zi + ci
      zr = t
      it = it + 1
    end
    if it == 10000 then total = total + 1 end
    if it == 10000 then
      line = line .. "#"
    elseif it > 8 then
      line = line .. "+"
    elseif it > 3 then
      line = line .. "."
    else
      line = line .. " "
    end
  end
  print(line)
end
print("inside " .. total)
