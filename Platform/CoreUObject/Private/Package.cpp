/*
 * Keeps one package per path in a table that lives for the process, creating it on first request.
 */
#include "UObject/Package.h"

#include <unordered_map>
#include <string>

UPackage* CreatePackage(const TCHAR* PackagePath)
{
	static auto* Packages = new std::unordered_map<std::string, UPackage*>;
	UPackage*& Package = (*Packages)[PackagePath];
	if (!Package)
	{
		Package = static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, FName(PackagePath)));
	}
	return Package;
}
