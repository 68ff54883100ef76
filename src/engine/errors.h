#pragma once
// Failures the engine raises to its callers. Everything else is reported through results.

#include <stdexcept>
#include <string>

namespace teplo {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number text that cannot be converted to a double.
class ConversionError : public EngineError {
public:
    using EngineError::EngineError;
};

// An operation or function whose result is not a finite double.
class ArithmeticError : public EngineError {
public:
    using EngineError::EngineError;
};

// A name of a compiled expression that has no value to put in its place: a parameter
// the table no longer holds, or a variable given no value.
class MissingParameterError : public EngineError {
public:
    using EngineError::EngineError;
};

} // namespace teplo
