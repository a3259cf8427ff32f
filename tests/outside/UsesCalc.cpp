// A program outside the project: built with only the repository root on its include path
// and the calc library, it must compile, link and give the known lines.
#include <cstdio>
#include <string>

#include "calc/Conversions.h"
#include "calc/CountPrimes.h"
#include "calc/Exceptions.h"
#include "calc/FormatGeneral15.h"
#include "calc/ShowPrimeShare.h"

int main() {
  std::string lines;
  const calc::ResultTarget collect = [&lines](const std::string& line) { lines += line + "\n"; };
  calc::ShowPrimeShare("10", collect, collect, collect, U',');
  try {
    calc::StrToInt("x");
  } catch (const calc::Exception& e) {
    lines += std::string(e.what()) + "\n";
  }
  const bool ok = lines ==
                      "Среди первых 10 натуральных чисел существует 5 простых чисел\n"
                      "Процент простых чисел равен: 50\n"
                      "Доля простых чисел равна: 0,5\n"
                      "'x' is not a valid integer value\n" &&
                  calc::CountPrimes(1000) == 169 && calc::DivisorSum(12) == 16 &&
                  calc::IntToStr(-7) == "-7" && calc::FormatGeneral15(0.25L, U'.') == "0.25";
  std::fputs(lines.c_str(), stdout);
  return ok ? 0 : 1;
}
