/*
 * Checks how the climate turns a clock reading into lights, exposure, water glint, ridge shadows
 * and a moon disc. The tests place the level pieces first, then run SetUpClimate, which adopts
 * them, and then step the clock with SkyAt, which writes the hours and runs one sky update.
 * Results are read back from the reach through Access. One table of expected skies serves both the
 * full check and the run without a moon light. The other tests watch state kept between updates,
 * such as call counts, attachment and the phase last drawn.
 */
#include "ClimateTestLevel.h"
#include "Components/PointLightComponent.h"
#include "Engine/PointLight.h"
#include "ProceduralMeshComponent.h"

namespace
{
	/** One clock reading of day 1 or later, worked out from the sun and moon paths. */
	struct FSkyCase
	{
		// Counts on from midnight of day 1 without wrapping at 24: 450.5 is 18 * 24 + 18.5, so
		// 18:30 on day 19.
		double Hours;
		// Unit vector from the ground to the sun, with X east, Y negative to the south and Z up. A
		// negative Z puts the sun below the horizon.
		FVector Sun;
		FVector Moon;
		double Lux;
		bool bRidgeShadows;
		double MoonLux;
		/** 0: no glint, 1: towards the sun, 2: towards the moon. */
		int32 Glint;
		/** With a pawn. */
		double NightLight;
		double MaxBrightness;
		double MinBrightness;
		double Bias;
		double SkyIntensity;
		bool bDiscShown;
	};

	const FVector None = FVector::ZeroVector;

	// At 18.1 h the sun is already below the horizon yet still gives 295 lux. That counts as day,
	// so the moon, though well up, neither lights nor glints.
	const FSkyCase SkyCases[] = {
		// The start: the sun high in the south-east, the waxing moon below the horizon.
		{9.0, {0.707602292, -0.382105221, 0.594385899}, {-0.195047696, 0.599072216, -0.776575094}, 12500.0, false,
			0.0, 1, 0.0, 11.0, 9.0, -6.0, 0.75, false},
		{12.0, {0.0, -0.540757591, 0.841178475}, {0.599385870, 0.488923873, -0.633790206}, 12500.0, false, 0.0, 1,
			0.0, 11.0, 9.0, -6.0, 0.75, false},
		{7.0, {0.966016435, -0.139775374, 0.217428360}, {-0.674860082, 0.450739788, -0.584292318}, 5737.008186, true,
			0.0, 1, 0.0, 10.995349, 8.989767, -5.975116, 2.072678, false},
		// The sun just below the horizon in single precision: day, but no glint.
		{6.0, {1.0, 0.0, -0.000000037}, {-0.836360169, 0.334830435, -0.434039453}, 795.453711, true, 0.0, 0, 0.0,
			10.179146, 7.194122, -1.608432, 4.065, false},
		{18.1, {-0.999658283, 0.014135590, -0.021988695}, {0.876059111, -0.294531702, 0.381800355}, 295.711478, true,
			0.0, 0, 0.0, 10.104034, 7.028876, -1.206584, 4.048931, true},
		{0.0, {0.0, 0.540757591, -0.841178475}, {-0.683257438, -0.445994978, 0.578141638}, 0.0, false, 13.278849, 2,
			24500.0, 10.0, 6.8, -0.65, 0.37, true},
		{20.0, {-0.866328643, 0.270094577, -0.420147120}, {0.555380055, -0.507942109, 0.658443474}, 0.0, false,
			14.031465, 2, 24500.0, 10.0, 6.8, -0.65, 0.37, true},
		// Day 19 after sunset: a crescent of phase 0.0256 just above the horizon lights a little, glints not.
		{450.5, {-0.991468504, 0.070485850, -0.109644656}, {-0.999643476, -0.016308803, 0.021141042}, 0.0, false,
			0.005109, 0, 17094.3105, 10.0, 6.8, -0.65, 2.646239, true},
		// Day 11 in the evening: the waning moon has not risen.
		{260.0, {-0.866328643, 0.270094577, -0.420147120}, {0.507934559, 0.526143445, -0.682037799}, 0.0, false,
			0.0, 0, 24500.0, 10.0, 6.8, -0.65, 0.37, false},
	};

	// Compares each component with a small tolerance, because the light directions come back from
	// a rotation and the table is rounded to nine decimals.
	void ExpectDirection(const FVector& Actual, const FVector& Expected, const char* What)
	{
		EXPECT_NEAR(Actual.X, Expected.X, 2e-6) << What;
		EXPECT_NEAR(Actual.Y, Expected.Y, 2e-6) << What;
		EXPECT_NEAR(Actual.Z, Expected.Z, 2e-6) << What;
	}

	// The helpers ask the reach anew on each call, so they may be used before and after a change.
	// They return null for a piece the climate does not have, and some tests check for that.
	class ClimateSkyTest : public ClimateTest
	{
	protected:
		ADirectionalLight* Sun() { return Access::DaySun(*Reach); }
		ADirectionalLight* Moon() { return Access::NightMoon(*Reach); }
		APointLight* NightLight() { return Access::NightProximity(*Reach); }
		UProceduralMeshComponent* Disc() { return Access::MoonDisc(*Reach); }
	};
}

TEST_F(ClimateSkyTest, LightsExposureSkyAndGlintFollowTheClock)
{
	// Must come before SetUpClimate, which looks for the level's lights; without them Sun() would
	// be null below.
	AddLevelLights();
	const FVector PawnAt(1000.0, -2000.0, 500.0);
	AddPlayer(PawnAt);
	SetUpClimate();
	// One reach runs through all rows, and the clock also jumps backwards (12.0 to 7.0 to 6.0), so
	// values left over from the row before would show up as failures.
	for (const FSkyCase& Case : SkyCases)
	{
		SCOPED_TRACE(Case.Hours);
		SkyAt(Case.Hours);
		// The lights shine from the sun and the moon towards the ground.
		ExpectDirection(Sun()->GetActorRotation().Vector(), -Case.Sun, "sun light");
		ExpectDirection(Moon()->GetActorRotation().Vector(), -Case.Moon, "moon light");
		EXPECT_NEAR(Sun()->GetLightComponent()->Intensity, Case.Lux, 1e-3);
		// Follows the light given, not the sun's height: at 18.1 h the priority is still 2.
		EXPECT_EQ(Sun()->GetLightComponent()->ForwardShadingPriority, Case.Lux > 0.0 ? 2 : 0);
		EXPECT_NEAR(Moon()->GetLightComponent()->Intensity, Case.MoonLux, 1e-5);
		const FVector Glint = Case.Glint == 1 ? Case.Sun : Case.Glint == 2 ? Case.Moon : None;
		if (Case.Glint == 0)
		{
			// No glint must be exactly zero; the tolerance of the check below would let a tiny
			// leftover vector pass.
			EXPECT_EQ(Access::GlintDirection(*Reach), None);
		}
		ExpectDirection(Access::GlintDirection(*Reach), Glint, "glint");
		EXPECT_EQ(Access::bRidgeCastersVisible(*Reach), Case.bRidgeShadows);
		EXPECT_NEAR(NightLight()->PointLightComponent->Intensity, Case.NightLight, 0.01);
		const FPostProcessSettings& Exposure = Access::ClimateExposure(*Reach)->Settings;
		EXPECT_NEAR(Exposure.AutoExposureMaxBrightness, Case.MaxBrightness, 1e-5);
		EXPECT_NEAR(Exposure.AutoExposureMinBrightness, Case.MinBrightness, 1e-5);
		EXPECT_NEAR(Exposure.AutoExposureBias, Case.Bias, 1e-5);
		EXPECT_NEAR(Access::AmbientSky(*Reach)->GetLightComponent()->Intensity, Case.SkyIntensity, 1e-5);
		// The disc stands 1.3 km from the player towards the moon, its front to the player.
		EXPECT_EQ(Disc()->GetVisibleFlag(), Case.bDiscShown);
		const FVector DiscAt = Disc()->GetComponentLocation();
		// Checked for hidden discs too, so the disc has to be moved even while it is not shown. At
		// midnight its height is 500 + 130000 * 0.578141638, about 75658 cm.
		EXPECT_NEAR(FVector::Dist(DiscAt, PawnAt + 130000.0 * Case.Moon), 0.0, 0.5);
		ExpectDirection(Disc()->GetComponentRotation().Vector(), -Case.Moon, "disc front");
	}
}

TEST_F(ClimateSkyTest, RidgeShadowsOnlyWithALowSunAndTheCastersAreToldOnlyOfChanges)
{
	// About 05:51 to 08:26 and 15:34 to 18:09; at 18.1591 h the sun gives its last half lux.
	struct FCase
	{
		double Hours;
		bool bCast;
	};
	// Each edge is bracketed by a reading on either side. From the first reading on, the state
	// flips four times: at 5.86, 8.45, 15.58 and 18.16 h.
	const FCase Cases[] = {
		{5.84, false}, {5.86, true}, {8.42, true}, {8.45, false}, {15.55, false}, {15.58, true}, {18.14, true},
		{18.1591, true}, {18.16, false},
	};
	// No sun light is placed in this level, so the shadows have to follow the computed sun and not
	// a light actor.
	UProceduralMeshComponent* Caster = NewObject<UProceduralMeshComponent>(Reach);
	Caster->RegisterComponent();
	Caster->SetCastShadow(false);
	Access::RidgeShadowCasters(*Reach).Add(FIntPoint(2, 3), Caster);
	SetUpClimate();
	// Read after set-up, so that the SetCastShadow call above and calls made during set-up do not
	// count.
	int32 Calls = Caster->GetSetCastShadowCallCount();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Hours);
		// Has to be read before SkyAt, which may overwrite the flag.
		const bool bBefore = Access::bRidgeCastersVisible(*Reach);
		SkyAt(Case.Hours);
		EXPECT_EQ(Access::bRidgeCastersVisible(*Reach), Case.bCast);
		EXPECT_EQ(Caster->CastShadow, Case.bCast);
		Calls += bBefore != Case.bCast ? 1 : 0;
		EXPECT_EQ(Caster->GetSetCastShadowCallCount(), Calls);
	}
}

TEST_F(ClimateSkyTest, TheWaterGlintsWithoutAMoonLight)
{
	AddLevelLights();
	// Must stand between these two calls: earlier it would hit the level's sun, which has the same
	// class, and later the moon light would already exist.
	World->FailNextSpawn(ADirectionalLight::StaticClass());
	SetUpClimate();
	// Without this the loop could pass with a moon light present and prove nothing.
	ASSERT_EQ(Moon(), nullptr);
	for (const FSkyCase& Case : SkyCases)
	{
		SCOPED_TRACE(Case.Hours);
		SkyAt(Case.Hours);
		const FVector Glint = Case.Glint == 1 ? Case.Sun : Case.Glint == 2 ? Case.Moon : None;
		ExpectDirection(Access::GlintDirection(*Reach), Glint, "glint");
	}
}

TEST_F(ClimateSkyTest, TheSunsPriorityIsSetOnlyWhenDayOrNightChanges)
{
	ADirectionalLight* Level = AddSun();
	SetUpClimate();
	ULightComponent* Light = Level->GetLightComponent();
	// Set-up gives 2, the 09:00 update leaves it.
	EXPECT_EQ(Light->GetForwardShadingPriorityCallCount(), 1);
	SkyAt(10.0);
	EXPECT_EQ(Light->GetForwardShadingPriorityCallCount(), 1);
	SkyAt(22.0);
	SkyAt(23.0);
	EXPECT_EQ(Light->ForwardShadingPriority, 0);
	EXPECT_EQ(Light->GetForwardShadingPriorityCallCount(), 2);
	// 33 h is 09:00 on day 2, so the sun is back and the priority is set once more.
	SkyAt(33.0);
	EXPECT_EQ(Light->ForwardShadingPriority, 2);
	EXPECT_EQ(Light->GetForwardShadingPriorityCallCount(), 3);
}

TEST_F(ClimateSkyTest, TheNightLightFollowsThePlayersPawnAndIsDarkWithoutOne)
{
	SetUpClimate();
	// Midnight is chosen because the light would be at full strength with a pawn, so the zero can
	// come only from the missing one.
	SkyAt(0.0);
	EXPECT_EQ(NightLight()->GetAttachParentActor(), nullptr);
	EXPECT_EQ(NightLight()->PointLightComponent->Intensity, 0.0f);

	// The pawn arrives after set-up, so the update itself has to find it.
	APawn* First = AddPlayer(FVector(500.0, 600.0, 700.0));
	SkyAt(0.0);
	EXPECT_EQ(NightLight()->GetAttachParentActor(), First);
	EXPECT_EQ(NightLight()->GetRootComponent()->GetRelativeLocation(), FVector(0.0, 0.0, 270.0));
	EXPECT_EQ(NightLight()->GetActorLocation(), FVector(500.0, 600.0, 970.0));
	EXPECT_NEAR(NightLight()->PointLightComponent->Intensity, 24500.0, 0.01);

	// Already riding the pawn: not attached again, so its place is not reset.
	NightLight()->SetActorRelativeLocation(FVector(0.0, 0.0, 100.0));
	SkyAt(0.0);
	EXPECT_EQ(NightLight()->GetRootComponent()->GetRelativeLocation(), FVector(0.0, 0.0, 100.0));

	// The same controller now possesses another pawn. Attaching to it sets the 270 cm offset again
	// in place of the 100 above, and this happens at noon too, while the light is dark.
	APawn* Second = AddPlayer(FVector(-800.0, 0.0, 0.0));
	SkyAt(12.0);
	EXPECT_EQ(NightLight()->GetAttachParentActor(), Second);
	EXPECT_EQ(NightLight()->GetActorLocation(), FVector(-800.0, 0.0, 270.0));
	EXPECT_EQ(NightLight()->PointLightComponent->Intensity, 0.0f) << "noon";
}

TEST_F(ClimateSkyTest, TheMoonDiscIsRebuiltOnlyWhenThePhaseMovedMoreThanATwoThousandth)
{
	SetUpClimate();
	UProceduralMeshComponent* Mesh = Disc();
	// The phase is 0.39 at hour 0 of day 1 and grows by this rate per hour. It wraps at 1: at
	// 450.5 h the sum is 1.0256, which gives the 0.0256 of the crescent in the table.
	const double StartPhase = 0.39 + 9.0 * 0.001410966278244582;
	EXPECT_DOUBLE_EQ(Access::ShownMoonPhase(*Reach), StartPhase);
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Creates, 1);
	// 1.4 h move the phase by 0.0019754, 1.42 h by 0.0020036.
	SkyAt(10.4);
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Creates, 1);
	EXPECT_DOUBLE_EQ(Access::ShownMoonPhase(*Reach), StartPhase);
	// The move is measured from the phase last drawn, not from the last update. Since 10.4 h it is
	// just 0.00003, but since 09:00 it is 0.0020036, so the mesh is built again.
	SkyAt(10.42);
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Creates, 2);
	EXPECT_DOUBLE_EQ(Access::ShownMoonPhase(*Reach), 0.39 + 10.42 * 0.001410966278244582);
	// Without a player the disc stands around the origin.
	SkyAt(0.0);
	EXPECT_NEAR(FVector::Dist(Mesh->GetComponentLocation(), 130000.0 * FVector(-0.683257438, -0.445994978, 0.578141638)),
		0.0, 0.5);
}

TEST_F(ClimateSkyTest, TheMoonDiscShowsFromJustBelowTheHorizon)
{
	SetUpClimate();
	// The moon rises on day 1 at about 15:47: 0.0245 below the horizon at 15.76 h, 0.0156 below at 15.81 h.
	for (const auto& [Hours, bShown] : {std::pair(15.76, false), std::pair(15.81, true)})
	{
		SkyAt(Hours);
		EXPECT_EQ(Disc()->GetVisibleFlag(), bShown) << Hours;
	}
}

TEST_F(ClimateSkyTest, AMissingLevelLightOrVolumeIsSkipped)
{
	// Nothing was added to the level, so the climate has no sun, sky light or volume to adopt. The
	// moon light is its own and must work as in the table's midnight row.
	SetUpClimate();
	EXPECT_EQ(Sun(), nullptr);
	EXPECT_EQ(Access::AmbientSky(*Reach), nullptr);
	EXPECT_EQ(Access::ClimateExposure(*Reach), nullptr);
	SkyAt(0.0);
	EXPECT_NEAR(Moon()->GetLightComponent()->Intensity, 13.278849, 1e-5);
	ExpectDirection(Access::GlintDirection(*Reach), FVector(-0.683257438, -0.445994978, 0.578141638), "glint");
}
