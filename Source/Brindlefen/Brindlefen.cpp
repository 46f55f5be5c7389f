/*
 * Registers the primary game module on the engine's default implementation, without startup code.
 */
#include "Brindlefen.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, Brindlefen, "Brindlefen");
