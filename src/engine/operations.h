#pragma once
// The meaning of the five operators and sixteen built-in functions on operand values
// that have already been rounded. Shared by every way of evaluating an expression.

namespace teplo {

enum EvalCode : int {
    kEvalOk = 0,
    kEvalDivisionByZero = 1,
    kEvalBadArgument = 2,
    kEvalMalformed = 3,
    kEvalZeroPowerZero = 4,
};

// Codes are decided before the operation. A result that is not a finite double
// raises ArithmeticError instead of leaving the engine.
int ApplyOperator(char op, double a, double b, double& result);
int ApplyFunction(int funcIndex, double x, double& result);

double KinkF1(double x);
double HillF2(double x);
double ArzamasF3(double x);

}  // namespace teplo
