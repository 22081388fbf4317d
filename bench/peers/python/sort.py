# Insertion sort of pseudo-random numbers from a small linear congruential generator.
def main():
    n = 4800
    a = [0] * (n + 1)
    x = 1
    for i in range(1, n + 1):
        x = (x * 75) % 65537
        a[i] = x
    for i in range(2, n + 1):
        v = a[i]
        j = i - 1
        while j >= 1 and a[j] > v:
            a[j + 1] = a[j]
            j = j - 1
        a[j + 1] = v
    ok = 1
    for i in range(2, n + 1):
        if a[i - 1] > a[i]:
            ok = 0
    print("sorted " + str(ok))
    print("first " + str(a[1]))
    print("last " + str(a[n]))


main()
