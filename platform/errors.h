// The one family of errors that every layer throws.
//
// Each kind stands for one failure the system names (invalid data, an argument
// out of range, a disposed object, ...). The message is the system's exact text
// where it defines one ("dictionary file is broken. " + path), otherwise a short
// platform text; the fixed texts below are kept byte for byte on purpose, so
// do not correct them. Argument errors also carry the parameter's name, and the
// disposed-object error the object's name, because callers and tests look at
// them. Every kind derives from Platform::Error, so the edge that turns
// failures into exit codes needs only one catch.
#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A file or input that breaks its format.
class InvalidDataError : public Error {
 public:
  using Error::Error;
};

// A failure with a message of its own and no more specific kind
// (an unsupported dictionary charset).
class GeneralError : public Error {
 public:
  using Error::Error;
};

class ArgumentError : public Error {
 public:
  ArgumentError(const std::string& message, std::string paramName = {})
      : Error(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return paramName_; }

 private:
  std::string paramName_;
};

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  explicit ArgumentOutOfRangeError(const std::string& paramName,
                                   const std::string& detail = {})
      : ArgumentError("Specified argument was out of the range of valid values. (Parameter '" +
                          paramName + "')" + (detail.empty() ? "" : " " + detail),
                      paramName) {}
};

class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(const std::string& paramName)
      : ArgumentError("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
};

class InvalidOperationError : public Error {
 public:
  explicit InvalidOperationError(const std::string& message = "Operation is not valid due to the current state of the object.")
      : Error(message) {}
};

class ObjectDisposedError : public InvalidOperationError {
 public:
  explicit ObjectDisposedError(std::string objectName)
      : InvalidOperationError("Cannot access a disposed object. Object name: '" + objectName + "'."),
        objectName_(std::move(objectName)) {}
  const std::string& ObjectName() const noexcept { return objectName_; }

 private:
  std::string objectName_;
};

class IndexOutOfRangeError : public Error {
 public:
  explicit IndexOutOfRangeError(const std::string& message = "Index was outside the bounds of the array.")
      : Error(message) {}
};

class OverflowError : public Error {
 public:
  explicit OverflowError(const std::string& message = "Arithmetic operation resulted in an overflow.")
      : Error(message) {}
};

class KeyNotFoundError : public Error {
 public:
  explicit KeyNotFoundError(const std::string& message = "The given key was not present in the dictionary.")
      : Error(message) {}
};

// Failures of the file system: a file that cannot be opened, read or written.
class IOError : public Error {
 public:
  using Error::Error;
};

class FileNotFoundError : public IOError {
 public:
  explicit FileNotFoundError(const std::string& path)
      : IOError("Could not find file '" + path + "'."), path_(path) {}
  const std::string& Path() const noexcept { return path_; }

 private:
  std::string path_;
};

class EndOfStreamError : public IOError {
 public:
  explicit EndOfStreamError(const std::string& message = "Unable to read beyond the end of the stream.")
      : IOError(message) {}
};

}  // namespace Platform
