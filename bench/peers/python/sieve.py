# Sieve of Eratosthenes over a numeric array, repeated.
def main():
    n = 100000
    flags = [0] * (n + 1)
    for _ in range(60):
        for i in range(2, n + 1):
            flags[i] = 1
        for i in range(2, n + 1):
            if flags[i] == 1 and i + i <= n:
                for k in range(i + i, n + 1, i):
                    flags[k] = 0
    count = 0
    for i in range(2, n + 1):
        count = count + flags[i]
    print("primes " + str(count))


main()
