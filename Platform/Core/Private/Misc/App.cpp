/*
 * Takes the project name from the module manager's primary game name.
 */
#include "Misc/App.h"

#include "Modules/ModuleManager.h"

const TCHAR* FApp::GetProjectName()
{
	return FModuleManager::Get().GetPrimaryGameName();
}
