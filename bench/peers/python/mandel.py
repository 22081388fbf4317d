# Floating-point Mandelbrot set printed as ASCII art.
def main():
    total = 0
    for row in range(24):
        line = ""
        ci = -1.2 + row * 0.1
        for col in range(64):
            cr = -2.1 + col * 0.045
            zr = 0.0
            zi = 0.0
            it = 0
            while it < 10000 and zr * zr + zi * zi < 4:
                t = zr * zr - zi * zi + cr
                zi = 2 * zr * zi + ci
                zr = t
                it = it + 1
            if it == 10000:
                total = total + 1
                line = line + "#"
            elif it > 8:
                line = line + "+"
            elif it > 3:
                line = line + "."
            else:
                line = line + " "
        print(line)
    print("inside " + str(total))


main()
