#include "UObject/Package.h"

#include <unordered_map>
#include <string>

UPackage* CreatePackage(const TCHAR* PackagePath)
{
	static std::unordered_map<std::string, UPackage*> Packages;
	UPackage*& Package = Packages[PackagePath];
	if (!Package)
	{
		Package = static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, FName(PackagePath)));
	}
	return Package;
}
