#pragma once
// Errors of a serial port: ESerialPortDenied when another program holds it.

#include <stdexcept>

class ESerialPortException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ESerialPortDenied : public ESerialPortException {
 public:
  using ESerialPortException::ESerialPortException;
};
