/*
 * Keeps a registry of modules and creates them on demand. RegisterModule stores an initializer
 * under a name, LoadModule turns it into a running module on first request, and LoadOrder
 * remembers the sequence so that shutdown can run backwards. An entry outlives the unloading of
 * its module, which can therefore be loaded again.
 */
#include "Modules/ModuleManager.h"

#include "Misc/AssertionMacros.h"

#include <memory>

// Module is null until the module is loaded, and the entry owns it from then on.
struct FModuleManager::FModuleEntry
{
	FName Name;
	FInitializeModuleFunctionPtr Initializer = nullptr;
	std::unique_ptr<IModuleInterface> Module;
};

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Instance;
	return Instance;
}

// Modules are shut down by the program (UnloadModulesAtShutdown), not from a
// static destructor, when other parts of the process may already be gone.
FModuleManager::~FModuleManager()
{
	for (FModuleEntry* Entry : Entries)
	{
		// This also destroys a module still loaded, without calling its ShutdownModule.
		delete Entry;
	}
}

FModuleManager::FModuleEntry* FModuleManager::FindEntry(FName ModuleName) const
{
	for (FModuleEntry* Entry : Entries)
	{
		if (Entry->Name == ModuleName)
		{
			return Entry;
		}
	}
	return nullptr;
}

void FModuleManager::RegisterModule(FName ModuleName, FInitializeModuleFunctionPtr Initializer)
{
	FModuleEntry* Entry = FindEntry(ModuleName);
	if (!Entry)
	{
		Entry = new FModuleEntry;
		Entry->Name = ModuleName;
		Entries.Add(Entry);
	}
	// Registering a name again swaps the initializer; a module already loaded stays in place.
	Entry->Initializer = Initializer;
}

void FModuleManager::SetPrimaryGameName(const TCHAR* GameName)
{
	PrimaryGameName = GameName;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	return FindEntry(FName(ModuleName)) != nullptr;
}

bool FModuleManager::IsModuleLoaded(FName ModuleName) const
{
	return GetModule(ModuleName) != nullptr;
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
	FModuleEntry* Entry = FindEntry(ModuleName);
	if (!Entry)
	{
		return nullptr;
	}
	if (!Entry->Module)
	{
		Entry->Module.reset(Entry->Initializer());
		// Stored and listed before StartupModule, so a module that is requested again during its
		// own startup is found instead of created twice. Modules it loads there are listed after
		// it and are shut down before it.
		LoadOrder.Add(ModuleName);
		Entry->Module->StartupModule();
	}
	return Entry->Module.get();
}

IModuleInterface& FModuleManager::LoadModuleChecked(FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	checkf(Module != nullptr, "module %s is not registered", *ModuleName.ToString());
	return *Module;
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
	const FModuleEntry* Entry = FindEntry(ModuleName);
	return Entry ? Entry->Module.get() : nullptr;
}

bool FModuleManager::UnloadModule(FName ModuleName)
{
	FModuleEntry* Entry = FindEntry(ModuleName);
	if (!Entry || !Entry->Module)
	{
		return false;
	}
	// The module is still reachable through GetModule while it shuts down.
	Entry->Module->ShutdownModule();
	Entry->Module.reset();
	LoadOrder.Remove(ModuleName);
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (!LoadOrder.IsEmpty())
	{
		// UnloadModule drops the name from LoadOrder, which is what ends this loop.
		UnloadModule(LoadOrder.Last());
	}
}

const TCHAR* FModuleManager::GetPrimaryGameName() const
{
	return *PrimaryGameName;
}
