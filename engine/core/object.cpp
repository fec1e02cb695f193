/*
 * Gives objects their ids and the lifeline that references read, and ends the program when an
 * absent reference is followed. References share the lifeline, so it outlasts the object and can
 * still tell them it is gone.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

namespace detail {

void AbsentReference(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw type name serves; free accepts the null.
  std::string name = status == 0 && readable ? readable : type.name();
  std::free(readable);
  const std::string message =
      "a reference to " + name + " was followed while absent (never set, or destroyed)";
  std::fprintf(stderr, "fatal: %s\n", message.c_str());
  std::fflush(stderr);
  // Ended as an uncaught exception would be, so a crash report carries the message.
  try {
    throw std::logic_error(message);
  } catch (...) {
    std::terminate();
  }
}

}  // namespace detail

namespace {
uint64_t nextId() {
  // Ids start at 1.
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

Object::Object() : life_(std::make_shared<Lifeline>()), id_(nextId()) {
  life_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  life_->object = nullptr;
}

}  // namespace engine
