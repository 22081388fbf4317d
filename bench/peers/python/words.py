# Calls that pass texts and work on an array (see words.tvs).
def reversed_word(w):
    if len(w) <= 1:
        return w
    return reversed_word(w[1:]) + w[0]


def vowels(w):
    n = 0
    for ch in w:
        if ch in "aeiou":
            n = n + 1
    return n


def record(scores, k, w):
    scores[k] = scores[k] + vowels(w) + len(reversed_word(w))


def main():
    scores = [0] * 2001
    x = 7
    palindromes = 0
    for _ in range(150):
        for k in range(1, 2001):
            w = ""
            for _ in range(3 + k % 5):
                x = (x * 75) % 65537
                w = w + chr(97 + x % 26)
            record(scores, k, w)
            if reversed_word(w) == w:
                palindromes = palindromes + 1
    print("total " + str(sum(scores)))
    print("palindromes " + str(palindromes))


main()
