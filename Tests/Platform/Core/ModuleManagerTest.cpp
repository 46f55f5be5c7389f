/*
 * Registers a module that counts its startups and shutdowns, then takes it through loading, a
 * repeated load and shutdown. The counters are shared by the whole file, so the checks rely on the
 * order of the calls.
 */
#include "Misc/App.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

namespace
{
	int32 Startups = 0;
	int32 Shutdowns = 0;

	class FCountingModule : public FDefaultGameModuleImpl
	{
	public:
		void StartupModule() override { ++Startups; }
		void ShutdownModule() override { ++Shutdowns; }
	};
}

IMPLEMENT_PRIMARY_GAME_MODULE(FCountingModule, CountingGame, "CountingGame");

TEST(ModuleManagerTest, ModulesRegisterAtStaticInitialisationAndStartOnce)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.ModuleExists("CountingGame"));
	EXPECT_FALSE(Manager.IsModuleLoaded("CountingGame"));
	EXPECT_STREQ(FApp::GetProjectName(), "CountingGame");

	IModuleInterface* Module = Manager.LoadModule("CountingGame");
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Module->IsGameModule());
	// A second load must return the same instance and not start it again.
	EXPECT_EQ(Manager.LoadModule("CountingGame"), Module);
	EXPECT_EQ(Startups, 1);

	Manager.UnloadModulesAtShutdown();
	EXPECT_EQ(Shutdowns, 1);
	EXPECT_FALSE(Manager.IsModuleLoaded("CountingGame"));
	// An unknown name gives null.
	EXPECT_EQ(Manager.LoadModule("NoSuchModule"), nullptr);
}
