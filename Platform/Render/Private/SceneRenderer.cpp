/*
 * Draws a whole frame with OpenGL: meshes and sky go into a floating-point scene target, a small
 * metering pass reads its brightness back to set the exposure, tonemapping writes the result to
 * the caller's framebuffer, and the HUD is blended on top. FSceneRenderer is a thin front for
 * FImpl, which owns the GL objects and what is kept between frames, such as the mesh cache, the
 * exposure and the glyph revision. Render fixes the order of the passes, and later ones rely on
 * bindings and depth state left by earlier ones. Construction, rendering and destruction need a
 * current GL context.
 */
#include "SceneRenderer.h"

#include "ExposureControl.h"
#include "GpuMeshCache.h"
#include "HudGeometry.h"
#include "MeshPass.h"
#include "MeshPrograms.h"
#include "RenderGL.h"
#include "RenderMath.h"
#include "RenderTargets.h"
#include "SceneLighting.h"
#include "ShaderProgram.h"
#include "ShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace
{
// MeterFragment divides the scene by the same 64 and 36, written out in its source, so a change
// here has to be made there too.
constexpr int MeterWidth = 64;
constexpr int MeterHeight = 36;
/** Meshes not drawn for this many frames give their GPU memory back. */
constexpr std::uint64_t KeepUnusedFrames = 240;

// Clip control is core from GL 4.5, so a 4.6 context returns at once, while a 3.3 context has its
// extension list searched for the name.
bool HasClipControl()
{
	GLint Major = 0, Minor = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &Major);
	glGetIntegerv(GL_MINOR_VERSION, &Minor);
	if (Major > 4 || (Major == 4 && Minor >= 5))
	{
		return true;
	}
	GLint Count = 0;
	glGetIntegerv(GL_NUM_EXTENSIONS, &Count);
	for (GLint I = 0; I < Count; ++I)
	{
		const char* Name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(I)));
		if (Name != nullptr && std::strcmp(Name, "GL_ARB_clip_control") == 0)
		{
			return true;
		}
	}
	return false;
}
}

struct FSceneRenderer::FImpl
{
	// Has to stay declared before SceneTarget: members are initialised in declaration order, and
	// SceneTarget picks its depth format from this flag.
	bool bReversedDepth = HasClipControl();
	FGpuMeshCache Cache;
	FMeshPass Meshes;
	FShaderProgram Sky{"sky", ShaderSources::SkyVertex(), ShaderSources::SkyFragment()};
	FShaderProgram Meter{"meter", ShaderSources::SkyVertex(), ShaderSources::MeterFragment()};
	FShaderProgram Tonemap{"tonemap", ShaderSources::SkyVertex(), ShaderSources::TonemapFragment()};
	FShaderProgram Hud{"hud", ShaderSources::HudVertex(), ShaderSources::HudFragment()};
	FRenderTarget SceneTarget{GL_RGBA16F, true, static_cast<GLenum>(bReversedDepth ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24)};
	FRenderTarget MeterTarget{GL_R32F, false};
	FRenderTarget ImageTarget{GL_RGBA8, false};
	// The core profile does not draw without a bound vertex array, so the full-screen passes,
	// which take no attributes, bind this empty one.
	GLuint EmptyVertexArray = 0;
	GLuint HudVertexArray = 0;
	GLuint HudBuffer = 0;
	GLuint GlyphTexture = 0;
	/** The atlas revision the glyph texture holds. */
	std::uint64_t GlyphRevision = ~std::uint64_t{0};
	FHudGeometry HudGeometry;
	FExposureControl Exposure;
	std::vector<float> MeterSamples;
	FRenderStats Stats;
	// Render raises this before using it, so the first frame is 1 and differs from the 0 a new
	// FMeshProgram starts with.
	std::uint64_t Frame = 0;

	FImpl();
	~FImpl();
	void Render(const FRenderScene& Scene, int Width, int Height, GLuint Target, float DeltaSeconds);
	FMeshPass::FView MakeView(const FRenderCamera& Camera, int Width, int Height) const;
	void DrawSky(const FRenderCamera& Camera, const FSceneLighting& Lighting, float Aspect);
	float MeterExposure(const FRenderScene& Scene, float DeltaSeconds);
	void DrawTonemapped(GLuint Target, int Width, int Height, float Scale);
	void DrawHud(const FRenderHud& Hud, int Width, int Height);
	void UpdateGlyphTexture();
};

FSceneRenderer::FImpl::FImpl()
{
	glGenVertexArrays(1, &EmptyVertexArray);
	glGenVertexArrays(1, &HudVertexArray);
	glGenBuffers(1, &HudBuffer);
	glBindVertexArray(HudVertexArray);
	// The buffer must be bound before the attribute pointers are set, since each pointer records
	// the buffer bound at that moment. Reading 2, 4 and 2 floats from X, R and U also requires
	// those fields of FHudVertex to be followed directly by the rest of their group.
	glBindBuffer(GL_ARRAY_BUFFER, HudBuffer);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FHudVertex), reinterpret_cast<void*>(offsetof(FHudVertex, X)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FHudVertex), reinterpret_cast<void*>(offsetof(FHudVertex, R)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FHudVertex), reinterpret_cast<void*>(offsetof(FHudVertex, U)));
	glBindVertexArray(0);
	glGenTextures(1, &GlyphTexture);
	glBindTexture(GL_TEXTURE_2D, GlyphTexture);
	// Glyphs are rendered twice as fine across as they are drawn: filtered, they may sit between pixels.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	glBindTexture(GL_TEXTURE_2D, 0);
	if (bReversedDepth)
	{
		// This is context state, set once for all later draws. With the default [-1, 1] range the
		// remapping to [0, 1] would throw away the precision that reversed depth has near 0.
		glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
	}
	glFrontFace(GL_CCW);
	glCullFace(GL_BACK);
}

// Only the raw GL names are deleted here; the programs, render targets and other members are
// destroyed after this body, so the context must stay current until then.
FSceneRenderer::FImpl::~FImpl()
{
	glDeleteVertexArrays(1, &EmptyVertexArray);
	glDeleteVertexArrays(1, &HudVertexArray);
	glDeleteBuffers(1, &HudBuffer);
	glDeleteTextures(1, &GlyphTexture);
}

FMeshPass::FView FSceneRenderer::FImpl::MakeView(const FRenderCamera& Camera, int Width, int Height) const
{
	const float Aspect = static_cast<float>(Width) / static_cast<float>(Height);
	FMeshPass::FView View;
	View.ViewProjection = ProjectionMatrix(Camera, Aspect, bReversedDepth) * ViewMatrix(Camera);
	View.Frustum = FFrustum::FromViewProjection(View.ViewProjection, bReversedDepth);
	View.CameraLocation = Camera.Location;
	// The clamp keeps the tangent finite and above zero. A 90 degree view 1920 pixels wide has
	// TanHalf 1, so one unit at distance one covers 960 pixels.
	const float TanHalf = std::tan(std::clamp(Camera.FovDegrees, 1.f, 170.f) * 0.5f * 3.14159265f / 180.f);
	View.PixelsPerUnitAtOne = static_cast<float>(Width) / (2.f * TanHalf);
	return View;
}

void FSceneRenderer::FImpl::Render(const FRenderScene& Scene, int Width, int Height, GLuint Target, float DeltaSeconds)
{
	// An empty size leaves before anything changes: the frame number and the exposure stand still,
	// and LastStats keeps the previous frame's values. It also protects the division by Height in
	// MakeView.
	if (Width <= 0 || Height <= 0)
	{
		return;
	}
	++Frame;
	// The cache's counters run on from frame to frame, so their values are noted here and
	// subtracted at the end to give this frame's share.
	const std::uint64_t UploadsBefore = Cache.Stats.Uploads;
	const double UploadSecondsBefore = Cache.Stats.UploadSeconds;
	Stats = FRenderStats{};
	const FMeshPass::FView View = MakeView(Scene.Camera, Width, Height);
	const FSceneLighting Lighting = FSceneLighting::FromScene(Scene);

	SceneTarget.Bind(Width, Height);
	glEnable(GL_DEPTH_TEST);
	// With reversed depth nearer means greater and the far end is 0. The comparison, the clear
	// value and the projection all follow bReversedDepth and must change together, or nothing
	// would pass the test.
	glDepthFunc(bReversedDepth ? GL_GREATER : GL_LESS);
	// glClear obeys the depth mask, so writing must be on before the depth buffer is cleared.
	glDepthMask(GL_TRUE);
	glClearColor(0.f, 0.f, 0.f, 1.f);
	glClearDepth(bReversedDepth ? 0.0 : 1.0);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	Meshes.Prepare(Scene, View, Lighting, Cache, Frame, Stats);
	Meshes.DrawOpaque(Scene, Cache, Stats);
	// The sky has to be in place before the translucent meshes, because they blend with whatever
	// colour is already behind them.
	DrawSky(Scene.Camera, Lighting, static_cast<float>(Width) / static_cast<float>(Height));
	Meshes.DrawTranslucent(Scene, Cache, Stats);
	glDisable(GL_CULL_FACE);
	glDisable(GL_DEPTH_TEST);

	const float Scale = MeterExposure(Scene, DeltaSeconds);
	DrawTonemapped(Target, Width, Height, Scale);
	DrawHud(Scene.Hud, Width, Height);

	// Eviction waits until both mesh draws are done, as the pass's draw entries hold pointers to
	// GPU meshes.
	Cache.Evict(Frame, KeepUnusedFrames);
	Stats.Uploads = Cache.Stats.Uploads - UploadsBefore;
	Stats.UploadSeconds = Cache.Stats.UploadSeconds - UploadSecondsBefore;
	Stats.ExposureEV = Exposure.CurrentEV();
}

void FSceneRenderer::FImpl::DrawSky(const FRenderCamera& Camera, const FSceneLighting& Lighting, float Aspect)
{
	// Drawn after the opaque meshes, only where nothing was.
	Sky.Use();
	const FCameraAxes Axes = CameraAxes(Camera);
	// Uses the same clamped field of view as MakeView, so the sky lines up with the meshes. The
	// right and up axes are scaled so that clip coordinates of -1 and 1 reach the picture's edges:
	// at 90 degrees and 16:9, TanX is 1 and TanY 0.5625.
	const float TanX = std::tan(std::clamp(Camera.FovDegrees, 1.f, 170.f) * 0.5f * 3.14159265f / 180.f);
	const float TanY = TanX / Aspect;
	glUniform3f(Sky.Uniform("ViewForward"), Axes.Forward.X, Axes.Forward.Y, Axes.Forward.Z);
	glUniform3f(Sky.Uniform("ViewRight"), Axes.Right.X * TanX, Axes.Right.Y * TanX, Axes.Right.Z * TanX);
	glUniform3f(Sky.Uniform("ViewUp"), Axes.Up.X * TanY, Axes.Up.Y * TanY, Axes.Up.Z * TanY);
	glUniform1f(Sky.Uniform("SkyClipZ"), bReversedDepth ? 0.f : 1.f);
	SetSkyUniforms(Sky.Uniform("SkySourceCount"), Sky.Uniform("SkySourceDirection"), Sky.Uniform("SkySourceZenith"), Sky.Uniform("SkySourceDisc"),
		Sky.Uniform("SkyFloor"), Lighting);
	glDisable(GL_CULL_FACE);
	// The sky lies exactly at the cleared depth, so the test must accept equality; a strict
	// comparison would reject it everywhere. Depth writes and the strict test are restored below
	// for the translucent meshes.
	glDepthFunc(bReversedDepth ? GL_GEQUAL : GL_LEQUAL);
	glDepthMask(GL_FALSE);
	glBindVertexArray(EmptyVertexArray);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glBindVertexArray(0);
	glDepthMask(GL_TRUE);
	glDepthFunc(bReversedDepth ? GL_GREATER : GL_LESS);
}

// Manual exposure skips the metering pass and hands Advance a target of 0 along with the settings.
// Otherwise the scene is reduced to 64 x 36 = 2304 log luminances, from which TargetEV derives the
// target.
float FSceneRenderer::FImpl::MeterExposure(const FRenderScene& Scene, float DeltaSeconds)
{
	float Target = 0.f;
	if (Scene.Exposure.Method != ERenderExposureMethod::Manual)
	{
		// Binding another framebuffer also detaches the scene from drawing, since sampling a
		// texture while rendering into it is undefined.
		MeterTarget.Bind(MeterWidth, MeterHeight);
		Meter.Use();
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, SceneTarget.ColorTexture());
		glUniform1i(Meter.Uniform("Scene"), 0);
		glUniform1f(Meter.Uniform("SkyClipZ"), 0.f);
		glBindVertexArray(EmptyVertexArray);
		glDrawArrays(GL_TRIANGLES, 0, 3);
		MeterSamples.resize(MeterWidth * MeterHeight);
		// Reads from the meter target bound above, and waits for the GPU to finish the scene and
		// this pass before it returns.
		glReadPixels(0, 0, MeterWidth, MeterHeight, GL_RED, GL_FLOAT, MeterSamples.data());
		Target = FExposureControl::TargetEV(Scene.Exposure, MeterSamples);
	}
	const float EV = Exposure.Advance(Target, Scene.Exposure, DeltaSeconds);
	return FExposureControl::Scale(EV, Scene.Exposure.Bias);
}

void FSceneRenderer::FImpl::DrawTonemapped(GLuint Target, int Width, int Height, float Scale)
{
	// Target may be a framebuffer of the caller's, so the viewport is set here. The shader fetches
	// the scene texel at its own pixel position, which needs the picture to start at 0, 0 and have
	// the scene's size.
	glBindFramebuffer(GL_FRAMEBUFFER, Target);
	glViewport(0, 0, Width, Height);
	Tonemap.Use();
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, SceneTarget.ColorTexture());
	glUniform1i(Tonemap.Uniform("Scene"), 0);
	glUniform1f(Tonemap.Uniform("Exposure"), Scale);
	glUniform1f(Tonemap.Uniform("SkyClipZ"), 0.f);
	glBindVertexArray(EmptyVertexArray);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	glBindVertexArray(0);
}

void FSceneRenderer::FImpl::DrawHud(const FRenderHud& HudData, int Width, int Height)
{
	// Build comes before the glyph upload, so an atlas it changes reaches the texture before the
	// draw. The HUD goes to the framebuffer DrawTonemapped left bound and is untouched by
	// exposure.
	HudGeometry.Build(HudData);
	const auto& Vertices = HudGeometry.Vertices();
	if (Vertices.empty())
	{
		return;
	}
	UpdateGlyphTexture();
	Hud.Use();
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, GlyphTexture);
	glUniform1i(Hud.Uniform("Glyphs"), 0);
	// A canvas size that is not positive falls back to the picture's own, making one canvas unit
	// one pixel; it also keeps the shader from dividing by zero.
	const float CanvasWidth = HudData.CanvasWidth > 0.f ? HudData.CanvasWidth : static_cast<float>(Width);
	const float CanvasHeight = HudData.CanvasHeight > 0.f ? HudData.CanvasHeight : static_cast<float>(Height);
	glUniform2f(Hud.Uniform("CanvasSize"), CanvasWidth, CanvasHeight);
	glBindVertexArray(HudVertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, HudBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Vertices.size() * sizeof(FHudVertex)), Vertices.data(), GL_STREAM_DRAW);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(Vertices.size()));
	glDisable(GL_BLEND);
	glBindVertexArray(0);
}

void FSceneRenderer::FImpl::UpdateGlyphTexture()
{
	const FHudGlyphAtlas& Atlas = HudGeometry.Atlas();
	// An unchanged revision means the texture already holds these pixels, so the upload is
	// skipped.
	if (Atlas.Revision() == GlyphRevision)
	{
		return;
	}
	glBindTexture(GL_TEXTURE_2D, GlyphTexture);
	// Rows of 1024 bytes keep GL's default 4-byte row alignment.
	glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FHudGlyphAtlas::Size, FHudGlyphAtlas::Size, 0, GL_RED, GL_UNSIGNED_BYTE, Atlas.Pixels());
	GlyphRevision = Atlas.Revision();
}

FSceneRenderer::FSceneRenderer()
	: Impl(std::make_unique<FImpl>())
{
}

// Defined here, where FImpl is complete, because unique_ptr needs the full type to delete it.
FSceneRenderer::~FSceneRenderer() = default;

void FSceneRenderer::Render(const FRenderScene& Scene, int Width, int Height, unsigned Target, float DeltaSeconds)
{
	Impl->Render(Scene, Width, Height, Target, DeltaSeconds);
}

void FSceneRenderer::RenderToImage(const FRenderScene& Scene, int Width, int Height, float DeltaSeconds, std::vector<std::uint8_t>& OutRgba)
{
	// Bound before Render so that the framebuffer exists at this size when its name is passed on.
	Impl->ImageTarget.Bind(Width, Height);
	Impl->Render(Scene, Width, Height, Impl->ImageTarget.Framebuffer(), DeltaSeconds);
	glBindFramebuffer(GL_FRAMEBUFFER, Impl->ImageTarget.Framebuffer());
	const std::size_t Row = static_cast<std::size_t>(Width) * 4;
	OutRgba.resize(Row * static_cast<std::size_t>(Height));
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, OutRgba.data());
	// GL's first row is the bottom one.
	std::vector<std::uint8_t> Swap(Row);
	// Swaps rows from both ends inwards. With a height of 5, rows 0 and 4 then 1 and 3 change
	// places, and the middle row stays.
	for (int Y = 0; Y < Height / 2; ++Y)
	{
		std::uint8_t* A = OutRgba.data() + static_cast<std::size_t>(Y) * Row;
		std::uint8_t* B = OutRgba.data() + static_cast<std::size_t>(Height - 1 - Y) * Row;
		std::memcpy(Swap.data(), A, Row);
		std::memcpy(A, B, Row);
		std::memcpy(B, Swap.data(), Row);
	}
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The reference points at the live statistics, which the next Render overwrites; copy them to
// compare frames.
const FRenderStats& FSceneRenderer::LastStats() const
{
	return Impl->Stats;
}

// Out-of-range limits are raised to the nearest allowed value: 0 and 0.5 become 0 and 1. They are
// read when the next frame's meshes are prepared.
void FSceneRenderer::SetTerrainDetail(float MaxErrorPixels, float MaxQuadPixels)
{
	Impl->Meshes.LodSettings = {std::max(MaxErrorPixels, 0.f), std::max(MaxQuadPixels, 1.f)};
}

bool FSceneRenderer::UsesReversedDepth() const
{
	return Impl->bReversedDepth;
}
