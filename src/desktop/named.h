// Gives a control its component name, so code and tests can find it by name.
#pragma once

namespace brimlow {

template <typename T>
T* Named(T* object, const char* name) {
    object->setObjectName(name);
    return object;
}

}  // namespace brimlow
