#pragma once
// Reuses copies of templates. (Filled in by the pool service.)

namespace engine {

class Runtime;

class ObjectPool {
public:
    explicit ObjectPool(Runtime& runtime) : _runtime(runtime) {}

private:
    Runtime& _runtime;
};

} // namespace engine
