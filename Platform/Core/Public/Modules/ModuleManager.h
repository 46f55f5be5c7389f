// A small module registry: IMPLEMENT_MODULE registers a factory at static
// initialisation; LoadModule makes the module and starts it once.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};

class FModuleManager
{
public:
	using FInitializeModuleFunctionPtr = IModuleInterface* (*)();

	// Registrants in other source files call this during static initialisation, so it has to work
	// before main starts.
	static FModuleManager& Get();

	// Takes a factory and not a module, so registering constructs nothing; the module object is
	// only made when it is loaded.
	void RegisterModule(FName ModuleName, FInitializeModuleFunctionPtr Initializer);
	void SetPrimaryGameName(const TCHAR* GameName);

	[[nodiscard]] bool ModuleExists(const TCHAR* ModuleName) const;
	[[nodiscard]] bool IsModuleLoaded(FName ModuleName) const;
	IModuleInterface* LoadModule(FName ModuleName);
	IModuleInterface& LoadModuleChecked(FName ModuleName);
	[[nodiscard]] IModuleInterface* GetModule(FName ModuleName) const;
	// Shuts the module down and destroys it; false when it was not loaded.
	bool UnloadModule(FName ModuleName);
	// Shuts every loaded module down, the last loaded first.
	void UnloadModulesAtShutdown();
	[[nodiscard]] const TCHAR* GetPrimaryGameName() const;

	template <typename ModuleType>
	static ModuleType& LoadModuleChecked(FName ModuleName)
	{
		// The cast is unchecked: ModuleType must be the class the module was implemented with, or
		// a base of it.
		return static_cast<ModuleType&>(Get().LoadModuleChecked(ModuleName));
	}

	template <typename ModuleType>
	static ModuleType* GetModulePtr(FName ModuleName)
	{
		// A null module stays null through the cast, so callers can test the result.
		return static_cast<ModuleType*>(Get().GetModule(ModuleName));
	}

private:
	// Declared only, which keeps the entry's layout out of the header. Entries stores pointers, so
	// an entry keeps its address when the array grows.
	struct FModuleEntry;
	FModuleEntry* FindEntry(FName ModuleName) const;

	FModuleManager() = default;
	~FModuleManager();
	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

	TArray<FModuleEntry*> Entries;
	// Needed beside Entries because shutdown runs in reverse order of loading, which can differ
	// from the order of registration.
	TArray<FName> LoadOrder;
	FString PrimaryGameName;
};

namespace UE::Modules::Private
{
	struct FModuleRegistrant
	{
		// The constructor exists for its side effect: defining a static object of this type
		// registers the module before main.
		FModuleRegistrant(const TCHAR* ModuleName, FModuleManager::FInitializeModuleFunctionPtr Initializer)
		{
			FModuleManager::Get().RegisterModule(FName(ModuleName), Initializer);
		}
	};

	struct FPrimaryGameRegistrant
	{
		explicit FPrimaryGameRegistrant(const TCHAR* GameName) { FModuleManager::Get().SetPrimaryGameName(GameName); }
	};
}

// ModuleName must be a bare identifier, since it is both turned into text and pasted into a
// variable name: Foo registers "Foo" through ModuleRegistrantFoo. The lambda captures nothing,
// which lets it convert to the plain function pointer. The caller supplies the closing semicolon.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                                                   \
	static ::UE::Modules::Private::FModuleRegistrant ModuleRegistrant##ModuleName(                                     \
		TEXT(#ModuleName), []() -> IModuleInterface* { return new ModuleImplClass(); })

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

// Expands to two static objects, so it belongs at namespace scope. GameName is a string literal,
// unlike ModuleName, which is written without quotes.
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName)                                           \
	IMPLEMENT_MODULE(ModuleImplClass, ModuleName);                                                                     \
	static ::UE::Modules::Private::FPrimaryGameRegistrant PrimaryGameRegistrant##ModuleName(TEXT(GameName))
