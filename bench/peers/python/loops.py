# Nested numeric loops with integer arithmetic.
def main():
    total = 0
    for i in range(1, 5001):
        for j in range(1, 5001):
            total = total + (i * j) % 7
    print("total " + str(total))


main()
