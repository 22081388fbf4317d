local n = 4800
local a = {}
local x = 1
for i = 1, n do
  x = (x * 75) % 65537
  a[i] = x
end
for i = 2, n do
  local v = a[i]
  local j = i - 1
  while j >= 1 and a[j] > v do
    a[j + 1] = a[j]
    j = j - 1
  end
  a[j + 1] = v
end
local ok = 1
for i = 2, n do
  if a[i - 1] > a[i] then ok = 0 end
end
print("sorted " .. ok)
print("first " .. a[1])
print("last " .. a[n])
