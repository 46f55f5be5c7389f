// FFrameDriver: a game world and its local player, run frame by frame.
//
// It starts the game as the engine does (game mode, login of the local
// player, StartPlay) and then runs frames: the local player's input events in
// arrival order and its axis bindings, its look input, the actors' ticks in
// spawn order (each actor's movement right after it), then the HUD on the
// driver's canvas. Tests drive it directly; the program drives it with a
// presenter. Input from a window goes through the same calls as a test's.
#pragma once

#include "Camera/CameraTypes.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class AGameModeBase;
class AHUD;
class APlayerController;
class UCanvas;
class UClass;
class UGameViewportClient;
class UWorld;

class FFrameDriver
{
public:
	// A new, empty game world; GEngine is made if there is none yet.
	explicit FFrameDriver(int32 CanvasSizeX = 1920, int32 CanvasSizeY = 1080);
	~FFrameDriver();
	FFrameDriver(const FFrameDriver&) = delete;
	FFrameDriver& operator=(const FFrameDriver&) = delete;

	// The world, to be filled (a level, test actors) before the game starts.
	UWorld* GetWorld() const { return World; }

	// ---- Starting the game ----
	// SpawnGameMode, LoginLocalPlayer and StartPlay; false with a reason when a
	// step fails.
	bool StartGame(UClass* GameModeClass, FString* OutError = nullptr);
	// Spawns the game mode of a class derived from AGameModeBase as the world's.
	AGameModeBase* SpawnGameMode(UClass* GameModeClass, FString* OutError = nullptr);
	// Login and PostLogin: the player controller, its HUD, and the game mode's
	// RestartPlayer, all before play begins.
	APlayerController* LoginLocalPlayer(FString* OutError = nullptr);
	// The game mode's StartPlay, in which the world begins play.
	void StartPlay();

	// ---- Input of the local player, handled at the next Step ----
	// False when there is no local player yet or the key is not one of EKeys'.
	bool Press(const FKey& Key);
	bool Release(const FKey& Key);
	// Press and release in the same frame: both events fire, and the key is up
	// again when the actors tick.
	bool Click(const FKey& Key);
	// Mouse motion of this frame, in the MouseX and MouseY axes (+Y is up).
	bool MouseMove(float DeltaX, float DeltaY);
	// Wheel steps of this frame, in the MouseWheelAxis axis.
	bool Wheel(float Steps);
	// Sets the control rotation and turns the pawn and its camera at once.
	bool SetControlRotation(const FRotator& Rotation);
	// Turns the view from the player's view point toward Point; false when there
	// is no player or the point is the view point.
	bool LookAt(const FVector& Point);

	// ---- Frames ----
	// One frame of GameDt seconds of game time; the platform clock advances by
	// RealDt. Negative or non-finite times count as 0.
	void Step(float GameDt, double RealDt);
	void Step(float GameDt) { Step(GameDt, GameDt); }
	// Frames of FrameDt until Seconds of game time have passed.
	void RunFor(double Seconds, float FrameDt = 1.0f / 60.0f);

	void SetCanvasSize(int32 SizeX, int32 SizeY);

	// ---- What there is ----
	AGameModeBase* GetGameMode() const;
	APlayerController* GetPlayerController() const;
	AHUD* GetHUD() const;
	// The canvas of the last frame, with its recorded draw calls.
	UCanvas* GetCanvas() const { return Canvas; }
	UGameViewportClient* GetGameViewport() const { return Viewport; }
	// The local player's view: its pawn's camera, else its view point.
	bool GetPlayerView(FMinimalViewInfo& OutView) const;
	double GetGameTime() const { return GameTime; }
	int64 GetFrameCount() const { return FrameCount; }

private:
	void DrawHUD();

	UWorld* World = nullptr;
	UGameViewportClient* Viewport = nullptr;
	UCanvas* Canvas = nullptr;
	int32 CanvasSizeX;
	int32 CanvasSizeY;
	double GameTime = 0.0;
	int64 FrameCount = 0;
};
