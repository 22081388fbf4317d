# String building: append characters, then scan the text; done twenty times.
def main():
    for _ in range(20):
        s = ""
        for i in range(40000):
            s = s + chr(65 + i % 26)
        count = 0
        for i in range(len(s)):
            if s[i] == "E":
                count = count + 1
    print("length " + str(len(s)))
    print("count " + str(count))


main()
