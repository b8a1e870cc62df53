#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// Base of every exception the program raises on purpose.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& what = "RuntimeException")
        : std::runtime_error(what) {}
};

class KeyNotFoundException : public RuntimeException {
public:
    explicit KeyNotFoundException(const std::string& what = "KeyNotFoundException")
        : RuntimeException(what) {}
};

class OutOfBoundsException : public RuntimeException {
public:
    explicit OutOfBoundsException(const std::string& what = "OutOfBoundsException")
        : RuntimeException(what) {}
};

// A file is not of a format, or a version of it, that the program reads; what() says which.
class UnsupportedFormatException : public RuntimeException {
public:
    explicit UnsupportedFormatException(const std::string& what = "UnsupportedFormatException")
        : RuntimeException(what) {}
};

// A file could not be read; what() is the message for the user, naming the file and why.
class UnreadableFileException : public RuntimeException {
public:
    explicit UnreadableFileException(const std::string& what) : RuntimeException(what) {}
};

// Unwinds the caller of Application::Quit once the quit has gone ahead; the handler boundary
// swallows it. It is deliberately not a RuntimeException so that "catch every exception and
// drop the action" handlers written against RuntimeException do not stop a quit.
class QuitRequested {
public:
    explicit QuitRequested(int status) : status(status) {}
    int status;
};

}  // namespace fw
