// Prints the number texts and conversions of many doubles, for comparing the
// native build with the WebAssembly build (tests/web/number_texts.sh): the
// two must print the same bytes. The doubles are random bit patterns (every
// exponent, subnormals, infinities, NaNs), values whose 17th digit is an
// exact tie, short decimals, and random decimal and hexadecimal texts of up
// to 40 digits with exponents beyond the double range.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "text/number_text.h"
#include "types/bit_cast.h"

namespace {

uint64_t state = 0x2545F4914F6CDD1DULL;
uint64_t next() {  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint64_t bits(double x) { return tarvel::bit_cast<uint64_t>(x); }

// The text of x, its value read back, and x rounded to 16 digits.
void show(double x) {
  const std::string text = tarvel::number_to_text(x);
  std::printf("%016" PRIx64 " %s %016" PRIx64 " %016" PRIx64 "\n", bits(x), text.c_str(),
              bits(tarvel::text_to_number(text)), bits(tarvel::round_to_16_digits(x)));
}

void read(const std::string& text) {
  std::printf("%s %016" PRIx64 "\n", text.c_str(), bits(tarvel::text_to_number(text)));
}

std::string random_digits(int count, const char* alphabet, int base) {
  std::string s;
  for (int i = 0; i < count; ++i) s += alphabet[next() % base];
  return s;
}

}  // namespace

int main() {
  for (int i = 0; i < 100000; ++i) show(tarvel::bit_cast<double>(next()));
  for (int i = 0; i < 20000; ++i) {  // n + 1/2 below 2^52: 17 digits ending in an exact 5
    const double n = static_cast<double>(next() % (uint64_t{1} << 52));
    show(n + 0.5);
    show((n + 0.5) / 1024);
    show((n + 0.5) * 1024);
  }
  for (int i = 0; i < 20000; ++i) {  // short decimals and their neighbours
    const double x = static_cast<double>(static_cast<int64_t>(next() % 2000000) - 1000000) / 1000;
    show(x);
    show(tarvel::bit_cast<double>(bits(x) + 1));
    show(x * 1e-300);
    show(x * 1e300);
  }
  for (int i = 0; i < 30000; ++i) {  // each piece drawn in turn: the order is the same everywhere
    const int whole = static_cast<int>(next() % 25), fraction = static_cast<int>(next() % 25);
    const int exponent = static_cast<int>(next() % 700) - 350;
    std::string text = random_digits(whole, "0123456789", 10) + ".";
    text += random_digits(fraction, "0123456789", 10);
    read(text + "E" + std::to_string(exponent));
    read(random_digits(1 + whole, "0123456789", 10) + "D" + std::to_string(exponent / 10));
    // A hexadecimal float is read after a sign ("0x" alone is an integer form).
    text = "-0x" + random_digits(1 + whole, "0123456789abcdef", 16) + ".";
    text += random_digits(fraction, "0123456789ABCDEF", 16);
    read(text + "p" + std::to_string(exponent * 3));
  }
  for (const char* text : {"4.9e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                           "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
                           "+0x1p-1074", "+0x1.8p-1075", "+0x1p-1080", "+0x1p1024", "+0x1.fffffffffffff8p1023",
                           "1e400", "1e-400", ".5", "5.", "00000000000000000000000000000001.5e-1"})
    read(text);
  return 0;
}
