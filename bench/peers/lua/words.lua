-- Calls that pass texts and work on an array (see words.tvs).
local scores = {}
for k = 1, 2000 do scores[k] = 0 end

local function reversed(w)
  if #w <= 1 then return w end
  return reversed(string.sub(w, 2)) .. string.sub(w, 1, 1)
end

local function vowels(w)
  local n = 0
  for i = 1, #w do
    if string.find("aeiou", string.sub(w, i, i), 1, true) then n = n + 1 end
  end
  return n
end

local function record(k, w)
  scores[k] = scores[k] + vowels(w) + #reversed(w)
end

local x = 7
local palindromes = 0
for pass = 1, 150 do
  for k = 1, 2000 do
    local w = ""
    for c = 1, 3 + k % 5 do
      x = (x * 75) % 65537
      w = w .. string.char(97 + x % 26)
    end
    record(k, w)
    if reversed(w) == w then palindromes = palindromes + 1 end
  end
end
local total = 0
for k = 1, 2000 do total = total + scores[k] end
print("total " .. total)
print("palindromes " .. palindromes)
