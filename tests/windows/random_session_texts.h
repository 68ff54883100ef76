// The texts the random user of the long session test types: numbers, partitions, expressions,
// garbage, huge values and Cyrillic, and the weights it draws them by.

#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace random_session {

// What the user types. The partition n takes only texts that cannot ask for billions of nodes.
const QStringList kNumbers = {"1",  "0,5",  "2",     "10",     "0,001", "3,14", "-5",    "0",
                              "-0", "1E-5", "2,5E3", "0,0001", "7",     "0,6",  "1,5E-2"};
const QStringList kPartitions = {"1", "2", "5", "10", "30", "50", "100", "300", "1000", "2000", "-20"};
const QStringList kGarbage = {"",   " ", "abc",  "1,2,3", "1.5", "--1", "1e",
                              "E5", "(", "0x10", "1 000", "∞",   "NaN", "inf"};
const QStringList kHuge = {"1E308",       "-1E308", "1E400",    "99999999999999999999",  "2147483648",
                           "-2147483649", "1E-320", "4,9E-324", "1,7976931348623157E308"};
const QStringList kExpressions = {"0,6",       "sin(x)",  "x*t",       "x^2/l",       "exp(-t)*sin(3,14*x/l)",
                                  "1/(t-t)",   "1/(x-x)", "ln(0)",     "sqrt(-1)",    "0^0",
                                  "arcsin(2)", "c*x+d",   "f1(x)",     "f2(x/l*2-1)", "f3(t)",
                                  "tg(t)",     "ctg(t)",  "a*b+L",     "1E308*1E308", "exp(1000)",
                                  "(",         "x+",      "sin",       "x**2",        "2(x)",
                                  "abs(x-5)",  "lg(t+1)", "arcctg(x)", "cos(t)*0,1",  "ln(0,1-t)",
                                  "p1*x"};
const QStringList kCyrillic = {"Привет", "х", "ёжик", "число", "2*пи", "синус(x)", "Ж"};
const QString kAlphabet = QStringLiteral("0123456789,.+-*/^()xtlLabcпЖ E");

// A source of texts: a list, or (null) random characters.
struct TextSource {
    const QStringList* list;
    int weight;
};

const std::array<TextSource, 6> kNumberTexts = {
    {{&kNumbers, 45}, {&kPartitions, 10}, {&kGarbage, 15}, {&kHuge, 15}, {&kCyrillic, 5}, {nullptr, 10}}};
const std::array<TextSource, 4> kPartitionTexts = {
    {{&kPartitions, 60}, {&kGarbage, 20}, {&kHuge, 15}, {&kCyrillic, 5}}};
const std::array<TextSource, 5> kFunctionTexts = {
    {{&kExpressions, 60}, {&kCyrillic, 10}, {&kGarbage, 10}, {&kHuge, 10}, {nullptr, 10}}};

}  // namespace random_session
