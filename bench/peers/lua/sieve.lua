local n = 100000
local flags = {}
for pass = 1, 60 do
  for i = 2, n do flags[i] = 1 end
  for i = 2, n do
    if flags[i] == 1 and i + i <= n then
      for k = i + i, n, i do flags[k] = 0 end
    end
  end
end
local count = 0
for i = 2, n do count = count + flags[i] end
print("primes " .. count)
