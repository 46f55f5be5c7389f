// UCLASS_BODY: the one line that gives a reflected class its UClass.
//
// UCLASS() and GENERATED_BODY() expand to nothing here, so a class names itself
// and its parent once, right after GENERATED_BODY():
//
//   UCLASS()
//   class AMyActor : public AActor
//   {
//       GENERATED_BODY()
//       UCLASS_BODY(AMyActor, AActor)
//   public:
//       ...
//
// It declares StaticClass(), registers the class by name at static
// initialisation (so a class named in a file can be found), and leaves the
// access level private, as at the top of a class.
#pragma once

#include "CoreTypes.h"

#include <type_traits>

class UClass;
class UObject;

namespace UE::CoreUObject::Private
{
	using FClassConstructor = UObject* (*)();

	UClass* MakeClass(const TCHAR* CppName, UClass* SuperClass, FClassConstructor Constructor);

	template <typename T>
	UObject* ConstructObjectOfClass()
	{
		return new T();
	}

	template <typename TClass, typename TSuperClass>
	UClass* MakeClassFor(const TCHAR* CppName)
	{
		static_assert(std::is_base_of_v<TSuperClass, TClass>, "UCLASS_BODY: the second name must be a base of the first");
		FClassConstructor Constructor = nullptr;
		if constexpr (!std::is_abstract_v<TClass> && std::is_default_constructible_v<TClass>)
		{
			Constructor = &ConstructObjectOfClass<TClass>;
		}
		UClass* Super = nullptr;
		if constexpr (!std::is_same_v<TClass, TSuperClass>)
		{
			Super = TSuperClass::StaticClass();
		}
		return MakeClass(CppName, Super, Constructor);
	}

	struct FClassAutoRegistration
	{
		explicit FClassAutoRegistration(UClass* (*StaticClassFunction)()) { StaticClassFunction(); }
	};

	// True when T declared its own UCLASS_BODY rather than inheriting its parent's.
	template <typename T, typename = void>
	inline constexpr bool TDeclaresOwnClass = false;
	template <typename T>
	inline constexpr bool TDeclaresOwnClass<T, std::void_t<typename T::StaticClassType>> =
		std::is_same_v<typename T::StaticClassType, std::remove_cv_t<T>>;
}

#define UCLASS_BODY(TClass, TSuperClass) \
public: \
	using StaticClassType = TClass; \
	static UClass* StaticClass() \
	{ \
		static UClass* const Class = ::UE::CoreUObject::Private::MakeClassFor<TClass, TSuperClass>(#TClass); \
		return Class; \
	} \
\
private: \
	inline static const ::UE::CoreUObject::Private::FClassAutoRegistration ClassAutoRegistration{&TClass::StaticClass};

// Spawning, creating or naming a class through a template needs the class's own
// UCLASS_BODY; without it StaticClass() would silently answer the parent's class.
#define UE_REQUIRE_OWN_CLASS(T) \
	static_assert(::UE::CoreUObject::Private::TDeclaresOwnClass<T>, \
		"this class needs UCLASS_BODY(ThisClass, ParentClass) after GENERATED_BODY()")
