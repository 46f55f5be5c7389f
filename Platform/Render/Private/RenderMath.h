#pragma once

#include "RenderScene.h"

/** Column-major 4 x 4 matrix, as GL takes it. */
struct FRenderMatrix
{
	float M[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};

	float& At(int Row, int Column) { return M[Column * 4 + Row]; }
	float At(int Row, int Column) const { return M[Column * 4 + Row]; }
};

FRenderMatrix operator*(const FRenderMatrix& A, const FRenderMatrix& B);
FRenderMatrix MatrixFromTransform(const FRenderTransform& Transform);
FRenderVec3 TransformPoint(const FRenderTransform& Transform, const FRenderVec3& Point);

/** The camera's axes in the engine's frame. */
struct FCameraAxes
{
	FRenderVec3 Forward;
	FRenderVec3 Right;
	FRenderVec3 Up;
};

FCameraAxes CameraAxes(const FRenderCamera& Camera);

/** World to GL eye space: engine right is +x, up +y, forward -z. */
FRenderMatrix ViewMatrix(const FRenderCamera& Camera);

/**
 * Perspective from the horizontal field of view. With bReversedDepth the near
 * plane maps to depth 1 and infinity to 0 (for a [0, 1] clip range), which keeps
 * depth precise over the whole valley; otherwise the usual [-1, 1] range.
 */
FRenderMatrix ProjectionMatrix(const FRenderCamera& Camera, float Aspect, bool bReversedDepth);

/** The six planes of a view-projection (a x + b y + c z + d >= 0 inside), reversed or not. */
struct FFrustum
{
	float Planes[6][4];

	static FFrustum FromViewProjection(const FRenderMatrix& ViewProjection, bool bReversedDepth);
	bool IntersectsBox(const FRenderVec3& Min, const FRenderVec3& Max) const;
};

float Dot(const FRenderVec3& A, const FRenderVec3& B);
FRenderVec3 Cross(const FRenderVec3& A, const FRenderVec3& B);
FRenderVec3 Normalize(const FRenderVec3& V);
FRenderVec3 operator-(const FRenderVec3& A, const FRenderVec3& B);
FRenderVec3 operator+(const FRenderVec3& A, const FRenderVec3& B);
FRenderVec3 operator*(const FRenderVec3& A, float S);

/** Distance from a point to an axis-aligned box (0 inside). */
float DistanceToBox(const FRenderVec3& Point, const FRenderVec3& Min, const FRenderVec3& Max);

float SrgbToLinear(float Value);
float LinearToSrgb(float Value);
