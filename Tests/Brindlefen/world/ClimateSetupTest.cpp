/*
 * Checks what climate set-up adopts from a level, what it spawns itself and how command-line
 * switches change that. A test first places lights and volumes and sets the command line, then
 * runs the set-up once, because both are read during it. Set-up also runs a first sky update at
 * the starting hour, so the intensities and exposure seen afterwards are already those of 09:00
 * unless the clock was started elsewhere. Some tests then move the clock with SkyAt to see which
 * settings keep following it.
 */
#include "ClimateTestLevel.h"
#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "UObject/LoadableAssets.h"

namespace
{
	const TCHAR* const MoonMaterialPath = TEXT("/Game/Terrain/Materials/M_BasinMoon.M_BasinMoon");

	class ClimateSetupTest : public ClimateTest
	{
	protected:
		void TearDown() override
		{
			// The asset registration outlives a single test. Left in place, it would give the moon
			// disc a material in the test that expects none.
			FLoadableAssets::Remove(MoonMaterialPath);
			ClimateTest::TearDown();
		}

		/** The adopted volume's settings after a set-up at 09:00 under the given switches. */
		const FPostProcessSettings& ExposureAfterSetUp(const TCHAR* CommandLine)
		{
			FCommandLine::Set(CommandLine);
			AddLevelLights();
			SetUpClimate();
			// This refers to the volume's live settings, not a copy, so a caller sees the effect
			// of later sky updates through the same reference.
			return Access::ClimateExposure(*Reach)->Settings;
		}

		UDirectionalLightComponent* SunAfterSetUp(const TCHAR* CommandLine)
		{
			FCommandLine::Set(CommandLine);
			ADirectionalLight* Sun = AddSun();
			SetUpClimate();
			return Cast<UDirectionalLightComponent>(Sun->GetLightComponent());
		}
	};
}

TEST_F(ClimateSetupTest, AdoptsTheFirstSunSkyLightAndUnboundExposureVolume)
{
	// Each decoy fails one condition: this volume has the bias override but is bounded, and NoBias
	// is unbound but lacks the override. Both come before the volume that qualifies, so taking
	// simply the first volume would fail.
	APostProcessVolume* Bound = AddVolume(false, true);
	ADirectionalLight* FirstSun = AddSun();
	APostProcessVolume* NoBias = AddVolume(true, false);
	ASkyLight* FirstSky = AddSkyLight();
	AddSun();
	// Its enabled flag is not read: the first unbound volume with the bias override wins.
	APostProcessVolume* Disabled = AddVolume(true, true, false);
	AddSkyLight();
	AddVolume(true, true);
	SetUpClimate();

	EXPECT_TRUE(Access::bClimateOn(*Reach));
	EXPECT_EQ(Access::DaySun(*Reach), FirstSun);
	EXPECT_EQ(Access::AmbientSky(*Reach), FirstSky);
	EXPECT_EQ(Access::ClimateExposure(*Reach), Disabled);
	EXPECT_FALSE(Disabled->bEnabled);
	EXPECT_FALSE(Bound->Settings.bOverride_AutoExposureMethod) << "not adopted, not written";
	EXPECT_FALSE(NoBias->Settings.bOverride_AutoExposureMethod);
	// The moon is a directional light too, so it must be a new actor and not the level's sun used
	// twice.
	EXPECT_NE(Access::NightMoon(*Reach), FirstSun);
}

TEST_F(ClimateSetupTest, ALevelWithoutLightsGetsNoneAdoptedNotEvenTheMoon)
{
	// An unbound volume without the bias override does not qualify, so the exposure stays
	// unadopted even though a volume exists.
	AddVolume(true, false);
	SetUpClimate();
	EXPECT_EQ(Access::DaySun(*Reach), nullptr) << "the moon is spawned after the sun is looked for";
	EXPECT_EQ(Access::AmbientSky(*Reach), nullptr);
	EXPECT_EQ(Access::ClimateExposure(*Reach), nullptr);
	EXPECT_NE(Access::NightMoon(*Reach), nullptr);
	EXPECT_NE(Access::NightProximity(*Reach), nullptr);
	EXPECT_NE(Access::MoonDisc(*Reach), nullptr);
}

TEST_F(ClimateSetupTest, TheSunShadowsFarAndTheExposureFollowsAHistogram)
{
	const FPostProcessSettings& Settings = ExposureAfterSetUp(TEXT("-BasinNoRidgeCasters"));
	ULightComponent* Sun = Access::DaySun(*Reach)->GetLightComponent();
	EXPECT_EQ(Sun->ForwardShadingPriority, 2);
	// The distance is in centimetres, so shadows reach 1150 m.
	EXPECT_EQ(Cast<UDirectionalLightComponent>(Sun)->DynamicShadowDistanceMovableLight, 115000.0f);

	EXPECT_EQ(Settings.AutoExposureMethod, AEM_Histogram);
	EXPECT_EQ(Settings.AutoExposureLowPercent, 55.0f);
	EXPECT_EQ(Settings.AutoExposureHighPercent, 83.0f);
	EXPECT_EQ(Settings.AutoExposureSpeedUp, 3.5f);
	EXPECT_EQ(Settings.AutoExposureSpeedDown, 0.52f);
	EXPECT_TRUE(Settings.bOverride_AutoExposureMethod);
	EXPECT_TRUE(Settings.bOverride_AutoExposureLowPercent);
	EXPECT_TRUE(Settings.bOverride_AutoExposureHighPercent);
	EXPECT_TRUE(Settings.bOverride_AutoExposureMinBrightness);
	EXPECT_TRUE(Settings.bOverride_AutoExposureMaxBrightness);
	EXPECT_TRUE(Settings.bOverride_AutoExposureSpeedUp);
	EXPECT_TRUE(Settings.bOverride_AutoExposureSpeedDown);
	// The 09:00 sky update has run.
	EXPECT_EQ(Settings.AutoExposureMaxBrightness, 11.0f);
	EXPECT_EQ(Settings.AutoExposureMinBrightness, 9.0f);
	EXPECT_EQ(Settings.AutoExposureBias, -6.0f);
	EXPECT_EQ(Access::AmbientSky(*Reach)->GetLightComponent()->Intensity, 0.75f);
	EXPECT_EQ(Sun->Intensity, 12500.0f);
}

TEST_F(ClimateSetupTest, LegacyRidgeShadowKeepsTheSunsShadowDistance)
{
	UDirectionalLightComponent* Sun = SunAfterSetUp(TEXT("-BasinNoRidgeCasters -BasinLegacyRidgeShadow"));
	const ADirectionalLight* Plain = World->SpawnActor<ADirectionalLight>();
	// The expected distance comes from a freshly spawned light instead of a written number, so the
	// check holds whatever default the light class has.
	EXPECT_EQ(Sun->DynamicShadowDistanceMovableLight,
		Cast<UDirectionalLightComponent>(Plain->GetLightComponent())->DynamicShadowDistanceMovableLight);
	EXPECT_EQ(Sun->ForwardShadingPriority, 2);
}

TEST_F(ClimateSetupTest, FixedExposureMovesOnlyTheBias)
{
	// A default-constructed settings object supplies the values the volume must keep. With the
	// fixed exposure switch neither the method nor the brightness limits may be written, at set-up
	// or later.
	const FPostProcessSettings Untouched;
	const FPostProcessSettings& Settings = ExposureAfterSetUp(TEXT("-BasinNoRidgeCasters -BasinFixedExposure"));
	EXPECT_FALSE(Settings.bOverride_AutoExposureMethod);
	EXPECT_FALSE(Settings.bOverride_AutoExposureMinBrightness);
	EXPECT_EQ(Settings.AutoExposureLowPercent, Untouched.AutoExposureLowPercent);
	EXPECT_EQ(Settings.AutoExposureMinBrightness, Untouched.AutoExposureMinBrightness);
	EXPECT_EQ(Settings.AutoExposureMaxBrightness, Untouched.AutoExposureMaxBrightness);
	// From -6.2 by day to 1.15 at night; 06:00 is in between (night factor 0.730159).
	EXPECT_NEAR(Settings.AutoExposureBias, -6.2, 1e-6);
	SkyAt(0.0);
	EXPECT_NEAR(Settings.AutoExposureBias, 1.15, 1e-6);
	SkyAt(6.0);
	// The value fits a blend eased by f * f * (3 - 2 * f): 0.730159 becomes 0.820854, and -6.2 +
	// 7.35 * 0.820854 = -0.1667. A straight blend would give about -0.833.
	EXPECT_NEAR(Settings.AutoExposureBias, -0.166724, 1e-5);
	EXPECT_EQ(Settings.AutoExposureMinBrightness, Untouched.AutoExposureMinBrightness);
}

TEST_F(ClimateSetupTest, TheMoonLightIsCoolShadowlessAndShowsNoSunDisc)
{
	SetUpClimate();
	ADirectionalLight* Moon = Access::NightMoon(*Reach);
	ASSERT_NE(Moon, nullptr);
	EXPECT_EQ(Moon->GetActorLocation(), FVector::ZeroVector);
	UDirectionalLightComponent* Light = Cast<UDirectionalLightComponent>(Moon->GetLightComponent());
	ASSERT_NE(Light, nullptr);
	EXPECT_EQ(Light->GetMobility(), EComponentMobility::Movable);
	EXPECT_EQ(Light->LastLightColorInput, FLinearColor(0.70f, 0.79f, 1.0f, 1.0f));
	EXPECT_TRUE(Light->bLastLightColorSRGB);
	// This lies between the sun's day value of 2 and its night value of 0, so the renderer prefers
	// the sun by day and the moon after dark without the moon's own priority changing.
	EXPECT_EQ(Light->ForwardShadingPriority, 1);
	EXPECT_FALSE(Light->CastShadows);
	// The sky atmosphere takes two lights, and index 0 is the default that the sun keeps. The
	// black disc colour below stops the atmosphere from drawing a second sun, as the visible moon
	// is a separate mesh.
	EXPECT_EQ(Light->AtmosphereSunLightIndex, 1);
	EXPECT_EQ(Light->AtmosphereSunDiskColorScale, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_TRUE(Light->bAtmosphereSunLight);
	EXPECT_EQ(Light->Intensity, 0.0f) << "09:00";
}

TEST_F(ClimateSetupTest, TheNightLightLightsOnlyTheGroundNearThePlayer)
{
	SetUpClimate();
	APointLight* Night = Access::NightProximity(*Reach);
	ASSERT_NE(Night, nullptr);
	UPointLightComponent* Light = Night->PointLightComponent;
	EXPECT_EQ(Light->GetMobility(), EComponentMobility::Movable);
	EXPECT_EQ(Light->IntensityUnits, ELightUnits::Lumens);
	EXPECT_EQ(Light->AttenuationRadius, 1050.0f);
	EXPECT_EQ(Light->Intensity, 0.0f);
	EXPECT_EQ(Light->LastLightColorInput, FLinearColor(0.72f, 0.83f, 1.0f, 1.0f));
	EXPECT_TRUE(Light->bLastLightColorSRGB);
	EXPECT_FALSE(Light->CastShadows);
	// Without bounce, highlights or effect on translucent surfaces, the light brightens the ground
	// near the player but leaves no glossy spot that would give it away on water.
	EXPECT_EQ(Light->IndirectLightingIntensity, 0.0f);
	EXPECT_EQ(Light->SpecularScale, 0.0f);
	EXPECT_FALSE(Light->bAffectTranslucentLighting);
}

TEST_F(ClimateSetupTest, NoNightProximitySpawnsNoPointLight)
{
	FCommandLine::Set(TEXT("-BasinNoRidgeCasters -BasinNoNightProximity"));
	SetUpClimate();
	EXPECT_EQ(Access::NightProximity(*Reach), nullptr);
	int32 PointLights = 0;
	// The null pointer alone would not reveal a light that was spawned and then not stored, so the
	// actors of the world are counted as well.
	for (AActor* Actor : World->GetActorsInSpawnOrder())
	{
		PointLights += Actor->IsA<APointLight>() ? 1 : 0;
	}
	EXPECT_EQ(PointLights, 0);
	SkyAt(0.0);
	EXPECT_NE(Access::NightMoon(*Reach), nullptr);
}

TEST_F(ClimateSetupTest, LightsThatCannotBeSpawnedAreSkipped)
{
	// No level sun is placed here, so the next directional light to be spawned is the moon and the
	// failure hits that one.
	World->FailNextSpawn(ADirectionalLight::StaticClass());
	World->FailNextSpawn(APointLight::StaticClass());
	SetUpClimate();
	EXPECT_EQ(Access::NightMoon(*Reach), nullptr);
	EXPECT_EQ(Access::NightProximity(*Reach), nullptr);
	// Midnight and noon together take the update through its night and day values with both lights
	// missing; neither may dereference them.
	SkyAt(0.0);
	SkyAt(12.0);
	// The disc is a component of the reach, not a spawned actor, so the failed spawns do not
	// affect it.
	EXPECT_NE(Access::MoonDisc(*Reach), nullptr);
}

TEST_F(ClimateSetupTest, TheMoonDiscIsAnUncollidingShadowlessComponentOfTheReach)
{
	// The material has to be registered before set-up, which is when the disc gets it.
	UMaterial* MoonMaterial = FLoadableAssets::Add<UMaterial>(MoonMaterialPath);
	SetUpClimate();
	UProceduralMeshComponent* Disc = Access::MoonDisc(*Reach);
	ASSERT_NE(Disc, nullptr);
	EXPECT_EQ(Disc->GetName(), TEXT("MoonPhaseDisc"));
	EXPECT_EQ(Disc->GetOwner(), Reach);
	EXPECT_TRUE(Reach->GetInstanceComponents().Contains(Disc));
	EXPECT_EQ(Disc->GetAttachParent(), Reach->GetRootComponent());
	EXPECT_TRUE(Disc->IsRegistered());
	EXPECT_EQ(Disc->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Disc->CastShadow);
	EXPECT_FALSE(Disc->bAffectDistanceFieldLighting);
	EXPECT_EQ(Disc->GetMaterial(0), MoonMaterial);
	// Built for the start's waxing gibbous moon, which is below the horizon at 09:00.
	ASSERT_NE(Disc->GetSectionData(0), nullptr);
	EXPECT_EQ(Disc->GetSectionData(0)->Vertices.Num(), 82);
	EXPECT_FALSE(Disc->GetVisibleFlag());
}

TEST_F(ClimateSetupTest, WithoutItsMaterialTheMoonDiscKeepsTheDefault)
{
	SetUpClimate();
	UProceduralMeshComponent* Disc = Access::MoonDisc(*Reach);
	ASSERT_NE(Disc, nullptr);
	EXPECT_EQ(Disc->GetMaterial(0), nullptr);
}

TEST_F(ClimateSetupTest, GameHoursStartTheClockWhenFiniteWithin0And24000)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		double Hours;
	};
	// Finite values outside the range are clamped, so 30000 becomes 24000 and -5 becomes 0.
	// Anything that gives no finite number keeps the default of 9.0: 1e999 overflows to infinity
	// and must not end up as 24000.
	const FCase Cases[] = {
		{TEXT(""), 9.0},
		{TEXT("-BasinGameHours=30"), 30.0},
		{TEXT("-BasinGameHours=12.5"), 12.5},
		{TEXT("-BasinGameHours=0"), 0.0},
		{TEXT("-BasinGameHours=30000"), 24000.0},
		{TEXT("-BasinGameHours=-5"), 0.0},
		{TEXT("-basingamehours=47"), 47.0},
		{TEXT("-BasinGameHours="), 9.0},
		{TEXT("-BasinGameHours=abc"), 9.0},
		{TEXT("-BasinGameHours=inf"), 9.0},
		{TEXT("-BasinGameHours=1e999"), 9.0},
		{TEXT("-BasinGameHours=nan"), 9.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		FString CommandLine(Case.CommandLine);
		// The leading space ends the hours value, so the empty case stays empty and does not
		// swallow the next switch.
		CommandLine += TEXT(" -BasinNoRidgeCasters");
		FCommandLine::Set(*CommandLine);
		// Every case gets its own reach, so an hour set by an earlier case cannot pass for the
		// default.
		ANativeRiverReach* Fresh = World->SpawnActor<ANativeRiverReach>();
		Access::SetUpClimate(*Fresh);
		EXPECT_EQ(Access::ClimateHours(*Fresh), Case.Hours);
	}
}

TEST_F(ClimateSetupTest, RidgeCastersAreBuiltUnlessSwitchedOff)
{
	// The raised corner starts at vertex 630. Counted in blocks of 126, the 1008 cells make eight
	// blocks a side, and blocks 5, 6 and 7 are high both ways: 3 * 3 = 9 casters.
	FillHeightGrid([](int32 I, int32 J) { return I >= 126 * 5 && J >= 126 * 5 ? 60000 : 0; });
	FCommandLine::Set(TEXT(""));
	SetUpClimate();
	EXPECT_EQ(Access::RidgeShadowCasters(*Reach).Num(), 9);
	for (const TPair<FIntPoint, TObjectPtr<UProceduralMeshComponent>>& Entry : Access::RidgeShadowCasters(*Reach))
	{
		EXPECT_FALSE(Entry.Value->CastShadow) << "the sun stands above the ridges' shadow line at 09:00";
	}

	FCommandLine::Set(TEXT("-BasinNoRidgeCasters"));
	ANativeRiverReach* Without = World->SpawnActor<ANativeRiverReach>();
	// The second reach gets the same heights, so its lack of casters can only come from the switch
	// and not from flat ground.
	Access::HeightGrid(*Without) = Access::HeightGrid(*Reach);
	Access::SetUpClimate(*Without);
	EXPECT_TRUE(Access::RidgeShadowCasters(*Without).IsEmpty());
}
