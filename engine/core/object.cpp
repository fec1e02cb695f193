/*
 * Gives every object, copies included, its own Lifeline and an id counted up from 1.
 */
#include "engine/core/object.h"

namespace engine {

namespace {
uint64_t nextId() {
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
