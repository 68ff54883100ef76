#include "engine/evaluate.h"

#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/operations.h"

namespace teplo {

double Evaluate(TMyQueue& queue, int& code)
{
    code = kEvalOk;
    TMyStack<double> stack;
    while (!queue.IsEmpty() && code == kEvalOk) {
        const std::string token = queue.Get();
        switch (TokenKind(token)) {
        case kOperand: stack.Push(TokenToDouble(token)); break;
        case kOperator: {
            const double b = stack.Pop();
            const double a = stack.Pop();
            if (stack.TakeError() != 0) {
                code = kEvalMalformed;
                break;
            }
            double result = 0;
            code = ApplyOperator(token[0], RoundTo15(a), RoundTo15(b), result);
            if (code == kEvalOk)
                stack.Push(result);
            break;
        }
        case kFunction: {
            const double x = stack.Pop();
            if (stack.TakeError() != 0) {
                code = kEvalMalformed;
                break;
            }
            double result = 0;
            code = ApplyFunction(FunctionIndex(token), RoundTo15(x), result);
            if (code == kEvalOk)
                stack.Push(result);
            break;
        }
        default: break;  // brackets never reach a compiled expression
        }
    }
    double result = 0;
    if (code == kEvalOk) {
        result = stack.Pop();
        stack.TakeError();
        if (!stack.IsEmpty())
            code = kEvalMalformed;
    }
    return result;
}

}  // namespace teplo
