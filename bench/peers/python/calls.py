# Function-call heavy loop: Euclid's GCD called for many pairs.
def gcd(a, b):
    while b != 0:
        t = a % b
        a = b
        b = t
    return a


def main():
    total = 0
    for i in range(1, 1201):
        for j in range(1, 1201):
            total = total + gcd(i, j)
    print("gcd sum " + str(total))


main()
