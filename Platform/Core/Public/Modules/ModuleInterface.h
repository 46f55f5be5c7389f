/*
 * Lets modules override just the hooks they need and be deleted through this base.
 */
#pragma once

class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	virtual void StartupModule() {}
	virtual void ShutdownModule() {}
	virtual bool IsGameModule() const { return false; }
};
