/*
 * Vector, matrix and colour maths for the renderer. A camera becomes a set of axes and then a view
 * matrix; the projection multiplies that from the left, and the frustum planes are read out of the
 * product. Matrices act on column vectors, so in A * B the transform B applies first. The
 * projection and the frustum must be given the same bReversedDepth, since it decides what the near
 * and far planes mean.
 */
#include "RenderMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float DegreesToRadians = 3.14159265358979f / 180.f;
}

FRenderMatrix operator*(const FRenderMatrix& A, const FRenderMatrix& B)
{
	FRenderMatrix Result;
	for (int Row = 0; Row < 4; ++Row)
	{
		for (int Column = 0; Column < 4; ++Column)
		{
			float Sum = 0.f;
			for (int K = 0; K < 4; ++K)
			{
				Sum += A.At(Row, K) * B.At(K, Column);
			}
			Result.At(Row, Column) = Sum;
		}
	}
	return Result;
}

// The fourth row stays 0, 0, 0, 1 from the default identity, which keeps the transform affine.
FRenderMatrix MatrixFromTransform(const FRenderTransform& Transform)
{
	FRenderMatrix Result;
	for (int Row = 0; Row < 3; ++Row)
	{
		for (int Column = 0; Column < 4; ++Column)
		{
			Result.At(Row, Column) = Transform.M[Row][Column];
		}
	}
	return Result;
}

// Takes P as having w = 1, so the fourth column adds the translation; a direction would be wrongly
// shifted.
FRenderVec3 TransformPoint(const FRenderTransform& T, const FRenderVec3& P)
{
	return {T.M[0][0] * P.X + T.M[0][1] * P.Y + T.M[0][2] * P.Z + T.M[0][3],
		T.M[1][0] * P.X + T.M[1][1] * P.Y + T.M[1][2] * P.Z + T.M[1][3],
		T.M[2][0] * P.X + T.M[2][1] * P.Y + T.M[2][2] * P.Z + T.M[2][3]};
}

FCameraAxes CameraAxes(const FRenderCamera& Camera)
{
	const float P = Camera.Pitch * DegreesToRadians;
	const float Y = Camera.Yaw * DegreesToRadians;
	const float R = Camera.Roll * DegreesToRadians;
	const float SP = std::sin(P), CP = std::cos(P), SY = std::sin(Y), CY = std::cos(Y), SR = std::sin(R), CR = std::cos(R);
	// The engine's rotator: yaw about Z, then pitch, then roll about the forward axis.
	const FRenderVec3 Forward{CP * CY, CP * SY, SP};
	// With all angles zero, Forward is +X, Right is +Y and Up is +Z.
	const FRenderVec3 Right0{-SY, CY, 0.f};
	const FRenderVec3 Up0{-SP * CY, -SP * SY, CP};
	FCameraAxes Axes;
	Axes.Forward = Forward;
	// At a roll of 90 degrees Right becomes -Up0 and Up becomes Right0, so positive roll lowers
	// the right side.
	Axes.Right = Right0 * CR - Up0 * SR;
	Axes.Up = Up0 * CR + Right0 * SR;
	return Axes;
}

FRenderMatrix ViewMatrix(const FRenderCamera& Camera)
{
	const FCameraAxes Axes = CameraAxes(Camera);
	const FRenderVec3& E = Camera.Location;
	FRenderMatrix V;
	// These rows have determinant -1, so the view mirrors the world and reverses triangle winding
	// on screen.
	const FRenderVec3 Rows[3] = {Axes.Right, Axes.Up, Axes.Forward * -1.f};
	for (int Row = 0; Row < 3; ++Row)
	{
		V.At(Row, 0) = Rows[Row].X;
		V.At(Row, 1) = Rows[Row].Y;
		V.At(Row, 2) = Rows[Row].Z;
		// Makes Camera.Location itself map to the origin.
		V.At(Row, 3) = -Dot(Rows[Row], E);
	}
	return V;
}

FRenderMatrix ProjectionMatrix(const FRenderCamera& Camera, float Aspect, bool bReversedDepth)
{
	// The clamp keeps the tangent finite and above zero. MakeView and DrawSky repeat it and must
	// stay in step.
	const float TanHalfX = std::tan(std::clamp(Camera.FovDegrees, 1.f, 170.f) * 0.5f * DegreesToRadians);
	const float TanHalfY = TanHalfX / Aspect;
	const float Near = Camera.NearClip;
	FRenderMatrix P;
	P.At(0, 0) = 1.f / TanHalfX;
	P.At(1, 1) = 1.f / TanHalfY;
	// Puts the distance along the view axis into w, for which the identity's 1 at (3, 3) has to
	// go.
	P.At(3, 2) = -1.f;
	P.At(3, 3) = 0.f;
	if (bReversedDepth)
	{
		// Infinite far plane: depth = Near / distance.
		P.At(2, 2) = 0.f;
		// With Near = 10, a point 10 away gets depth 1 and one 1000 away gets 0.01.
		P.At(2, 3) = Near;
	}
	else
	{
		const float Far = Camera.FarClip;
		P.At(2, 2) = -(Far + Near) / (Far - Near);
		P.At(2, 3) = -2.f * Far * Near / (Far - Near);
	}
	return P;
}

// Each side plane restates a clip test: -w <= x becomes row 3 + row 0 >= 0. The planes are not
// normalized, so a result's sign has meaning but its size is no distance.
FFrustum FFrustum::FromViewProjection(const FRenderMatrix& VP, bool bReversedDepth)
{
	FFrustum F;
	auto Row = [&VP](int R, int C) { return VP.At(R, C); };
	for (int C = 0; C < 4; ++C)
	{
		F.Planes[0][C] = Row(3, C) + Row(0, C);
		F.Planes[1][C] = Row(3, C) - Row(0, C);
		F.Planes[2][C] = Row(3, C) + Row(1, C);
		F.Planes[3][C] = Row(3, C) - Row(1, C);
		// Near plane: depth below w in the reversed [0, 1] range, above -w otherwise.
		F.Planes[4][C] = bReversedDepth ? Row(3, C) - Row(2, C) : Row(3, C) + Row(2, C);
		// Far plane: reversed depth has none; a plane that everything passes.
		F.Planes[5][C] = bReversedDepth ? (C == 3 ? 1.f : 0.f) : Row(3, C) - Row(2, C);
	}
	return F;
}

// Tests the box corner lying farthest along each plane's normal; if that one is outside, the whole
// box is. A box beyond an edge of the frustum can still pass, so true means only that it may be
// visible.
bool FFrustum::IntersectsBox(const FRenderVec3& Min, const FRenderVec3& Max) const
{
	for (const auto& P : Planes)
	{
		const float X = P[0] >= 0.f ? Max.X : Min.X;
		const float Y = P[1] >= 0.f ? Max.Y : Min.Y;
		const float Z = P[2] >= 0.f ? Max.Z : Min.Z;
		if (P[0] * X + P[1] * Y + P[2] * Z + P[3] < 0.f)
		{
			return false;
		}
	}
	return true;
}

float Dot(const FRenderVec3& A, const FRenderVec3& B)
{
	return A.X * B.X + A.Y * B.Y + A.Z * B.Z;
}

FRenderVec3 Cross(const FRenderVec3& A, const FRenderVec3& B)
{
	return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// A vector of almost no length gives zero instead of dividing by zero.
FRenderVec3 Normalize(const FRenderVec3& V)
{
	const float Length = std::sqrt(Dot(V, V));
	return Length > 1e-20f ? V * (1.f / Length) : FRenderVec3{0.f, 0.f, 0.f};
}

FRenderVec3 operator-(const FRenderVec3& A, const FRenderVec3& B)
{
	return {A.X - B.X, A.Y - B.Y, A.Z - B.Z};
}

FRenderVec3 operator+(const FRenderVec3& A, const FRenderVec3& B)
{
	return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

FRenderVec3 operator*(const FRenderVec3& A, float S)
{
	return {A.X * S, A.Y * S, A.Z * S};
}

float DistanceToBox(const FRenderVec3& P, const FRenderVec3& Min, const FRenderVec3& Max)
{
	// For a box from 0 to 10, P.X = -3 gives 3, 14 gives 4 and 5 gives 0.
	const float DX = std::max({Min.X - P.X, 0.f, P.X - Max.X});
	const float DY = std::max({Min.Y - P.Y, 0.f, P.Y - Max.Y});
	const float DZ = std::max({Min.Z - P.Z, 0.f, P.Z - Max.Z});
	return std::sqrt(DX * DX + DY * DY + DZ * DZ);
}

float SrgbToLinear(float V)
{
	return V <= 0.04045f ? V / 12.92f : std::pow((V + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float V)
{
	// Brighter values than 1 come out as 1, and pow never sees a negative.
	V = std::clamp(V, 0.f, 1.f);
	return V <= 0.0031308f ? V * 12.92f : 1.055f * std::pow(V, 1.f / 2.4f) - 0.055f;
}
