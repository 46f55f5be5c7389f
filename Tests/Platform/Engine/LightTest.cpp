// Light actors: their components, and the setters that keep what they were
// given for tests to read.
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/SkyLight.h"
#include "EngineTestActors.h"
#include "EngineUtils.h"

TEST_F(WorldTest, LightActorsHoldTheirLightAsRoot)
{
	ADirectionalLight* Sun = World->SpawnActor<ADirectionalLight>();
	APointLight* Lamp = World->SpawnActor<APointLight>();
	ASkyLight* Sky = World->SpawnActor<ASkyLight>();
	ASSERT_NE(Sun->GetLightComponent(), nullptr);
	EXPECT_EQ(Sun->GetRootComponent(), Sun->GetLightComponent());
	EXPECT_NE(Cast<UDirectionalLightComponent>(Sun->GetLightComponent()), nullptr);
	EXPECT_EQ(Lamp->GetLightComponent(), Lamp->PointLightComponent);
	EXPECT_EQ(Sky->GetRootComponent(), Sky->GetLightComponent());
	// The directional light shines along its actor's forward vector.
	Sun->SetActorRotation(FRotator(-90.0, 0.0, 0.0));
	EXPECT_NEAR(Sun->GetLightComponent()->GetForwardVector().Z, -1.0, 1e-12);
	// Iterating over lights yields both light actors in spawn order, not the sky light.
	TActorIterator<ALight> It(World);
	EXPECT_EQ(*It, Sun);
	++It;
	EXPECT_EQ(*It, Lamp);
	++It;
	EXPECT_FALSE(It);
}

TEST_F(WorldTest, LightSettersKeepTheirInput)
{
	APointLight* Lamp = World->SpawnActor<APointLight>();
	UPointLightComponent* Light = Lamp->PointLightComponent;
	const FLinearColor Blue(0.72f, 0.83f, 1.0f, 1.0f);
	Light->SetLightColor(Blue, true);
	EXPECT_EQ(Light->LastLightColorInput, Blue);
	EXPECT_TRUE(Light->bLastLightColorSRGB);
	EXPECT_EQ(Light->LightColor, Blue.ToFColor(true));
	Light->SetLightColor(Blue, false);
	EXPECT_FALSE(Light->bLastLightColorSRGB);
	EXPECT_EQ(Light->LightColor, Blue.ToFColor(false));

	ADirectionalLight* Sun = World->SpawnActor<ADirectionalLight>();
	ULightComponent* SunLight = Sun->GetLightComponent();
	EXPECT_EQ(SunLight->GetForwardShadingPriorityCallCount(), 0);
	SunLight->SetForwardShadingPriority(2);
	SunLight->SetForwardShadingPriority(2);
	EXPECT_EQ(SunLight->ForwardShadingPriority, 2);
	EXPECT_EQ(SunLight->GetForwardShadingPriorityCallCount(), 2);
}
