#pragma once
// Readable full names of C++ types ("ir::game::FirebaseInitSignal"), for log
// lines and error messages.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace ir::game {

// `mangledName` as std::type_info::name() gives it.
std::string DemangledTypeName(const char* mangledName);

inline std::string TypeName(const std::type_info& type) { return DemangledTypeName(type.name()); }
inline std::string TypeName(std::type_index type) { return DemangledTypeName(type.name()); }

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace ir::game
