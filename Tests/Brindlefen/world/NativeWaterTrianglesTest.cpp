#include "MeshSectionBuffers.h"
#include "NativeWaterPoint.h"
#include "ReachTestAccess.h"

#include <gtest/gtest.h>

namespace
{
	using Access = FReachTestAccess;

	FNativeWaterPoint Point(double X, double Y, double Z, double DepthCm)
	{
		FNativeWaterPoint Result;
		Result.X = X;
		Result.Y = Y;
		Result.Z = Z;
		Result.DepthCm = DepthCm;
		return Result;
	}

	// One cell of the native water grid: (0, 0), (1, 1), (1, 0) of a 75 cm quad
	// at the model's corner, the first triangle of every grid quad.
	const FVector P0(-1500.0, -16500.0, 800.0);
	const FVector P1(-1425.0, -16425.0, 800.0);
	const FVector P2(-1425.0, -16500.0, 803.0);

	TArray<FNativeWaterPoint> Corners(double D0, double D1, double D2)
	{
		return {Point(P0.X, P0.Y, P0.Z, D0), Point(P1.X, P1.Y, P1.Z, D1), Point(P2.X, P2.Y, P2.Z, D2)};
	}

	void ExpectNear(const FVector& Actual, const FVector& Expected)
	{
		EXPECT_NEAR(Actual.X, Expected.X, 1e-9);
		EXPECT_NEAR(Actual.Y, Expected.Y, 1e-9);
		EXPECT_NEAR(Actual.Z, Expected.Z, 1e-9);
	}

	// The ribbon's buffers: N grid points already in it, as the ribbon has them.
	FMeshSectionBuffers RibbonWithPoints(const TArray<FVector>& Points)
	{
		FMeshSectionBuffers Buffers;
		for (const FVector& P : Points)
		{
			Buffers.Vertices.Add(P);
			Buffers.Normals.Add(FVector(0.0, 0.0, 1.0));
			Buffers.UV0.Add(FVector2D(0.5, 0.5));
			Buffers.VertexColors.Add(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
		}
		return Buffers;
	}
}

TEST(NativeWaterTriangles, DryTrianglesAppendNothing)
{
	// A depth of exactly 0 is dry.
	for (const TArray<double>& Depths : {TArray<double>{0.0, 0.0, 0.0}, TArray<double>{-1.0, 0.0, -5.0}})
	{
		FMeshSectionBuffers Buffers;
		Access::EmitNativeWaterTriangle(Corners(Depths[0], Depths[1], Depths[2]), Buffers, 0, 1, 2);
		EXPECT_TRUE(Buffers.Vertices.IsEmpty());
		EXPECT_TRUE(Buffers.Triangles.IsEmpty());
	}
}

TEST(NativeWaterTriangles, WetTriangleKeepsItsCornersWithOneNormalUVAndColour)
{
	FMeshSectionBuffers Buffers;
	Buffers.Vertices.Add(FVector(1.0, 2.0, 3.0)); // an earlier point stays first
	Buffers.Normals.Add(FVector(0.0, 0.0, 1.0));
	Buffers.UV0.Add(FVector2D(0.0, 0.0));
	Buffers.VertexColors.Add(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	Access::EmitNativeWaterTriangle(Corners(1.0, 2.0, 0.5), Buffers, 0, 1, 2);

	ASSERT_EQ(Buffers.Vertices.Num(), 4);
	EXPECT_EQ(Buffers.Vertices[1], P0);
	EXPECT_EQ(Buffers.Vertices[2], P1);
	EXPECT_EQ(Buffers.Vertices[3], P2);
	EXPECT_EQ(Buffers.Triangles, (TArray<int32>{1, 2, 3}));

	// (P2 - P0) x (P1 - P0) = (75, 0, 3) x (75, 75, 0) = (-225, 225, 5625).
	const double Length = FMath::Sqrt(225.0 * 225.0 * 2 + 5625.0 * 5625.0);
	for (int32 Index = 1; Index <= 3; ++Index)
	{
		ExpectNear(Buffers.Normals[Index], FVector(-225.0 / Length, 225.0 / Length, 5625.0 / Length));
		EXPECT_EQ(Buffers.VertexColors[Index], FLinearColor(0.1f, 0.46f, 0.5f, 1.0f));
	}
	// 75 cm is a fifth of the 375 cm the texture repeats over.
	EXPECT_NEAR(Buffers.UV0[1].X, 0.0, 1e-12);
	EXPECT_NEAR(Buffers.UV0[1].Y, 0.0, 1e-12);
	EXPECT_NEAR(Buffers.UV0[2].X, 0.2, 1e-12);
	EXPECT_NEAR(Buffers.UV0[2].Y, 0.2, 1e-12);
	EXPECT_NEAR(Buffers.UV0[3].X, 0.2, 1e-12);
	EXPECT_NEAR(Buffers.UV0[3].Y, 0.0, 1e-12);
	EXPECT_TRUE(Buffers.UV1.IsEmpty());
	EXPECT_TRUE(Buffers.UV2.IsEmpty());
}

TEST(NativeWaterTriangles, OneWetCornerGivesATriangleToItsEdges)
{
	FMeshSectionBuffers Buffers;
	// P0 wet by 1; P1 dry by 1 (half way along P0-P1); P2 dry by 3 (a quarter
	// of the way back from P0 toward P2).
	Access::EmitNativeWaterTriangle(Corners(1.0, -1.0, -3.0), Buffers, 0, 1, 2);
	ASSERT_EQ(Buffers.Vertices.Num(), 3);
	ExpectNear(Buffers.Vertices[0], P0);
	ExpectNear(Buffers.Vertices[1], FVector(-1462.5, -16462.5, 800.0));
	ExpectNear(Buffers.Vertices[2], P2 + (P0 - P2) * 0.75);
	EXPECT_EQ(Buffers.Triangles, (TArray<int32>{0, 1, 2}));
}

TEST(NativeWaterTriangles, TwoWetCornersGiveAQuadrilateralAsTwoFanTriangles)
{
	FMeshSectionBuffers Buffers;
	Access::EmitNativeWaterTriangle(Corners(2.0, 2.0, -2.0), Buffers, 0, 1, 2);
	ASSERT_EQ(Buffers.Vertices.Num(), 4);
	ExpectNear(Buffers.Vertices[0], P0);
	ExpectNear(Buffers.Vertices[1], P1);
	ExpectNear(Buffers.Vertices[2], (P1 + P2) * 0.5);
	ExpectNear(Buffers.Vertices[3], (P2 + P0) * 0.5);
	EXPECT_EQ(Buffers.Triangles, (TArray<int32>{0, 1, 2, 0, 2, 3}));
	EXPECT_EQ(Buffers.Normals.Num(), 4);
	EXPECT_EQ(Buffers.UV0.Num(), 4);
	EXPECT_EQ(Buffers.VertexColors.Num(), 4);
}

TEST(NativeWaterTriangles, ProfileTriangleAppendsAfterTheRibbonPointsItReads)
{
	const FVector A(0.0, 0.0, 500.0);
	const FVector B(75.0, 75.0, 500.0);
	const FVector C(75.0, 0.0, 500.0);
	FMeshSectionBuffers Buffers = RibbonWithPoints({A, B, C});
	const TArray<double> Depths = {3.0, -1.0, 3.0};
	Access::EmitProfileWaterTriangle(Depths, Buffers, 0, 1, 2);

	// The grid points stay; the polygon A, 3/4 of A-B, 1/4 of B-C, C follows them.
	ASSERT_EQ(Buffers.Vertices.Num(), 7);
	EXPECT_EQ(Buffers.Vertices[0], A);
	EXPECT_EQ(Buffers.Vertices[1], B);
	EXPECT_EQ(Buffers.Vertices[2], C);
	ExpectNear(Buffers.Vertices[3], A);
	ExpectNear(Buffers.Vertices[4], A + (B - A) * 0.75);
	ExpectNear(Buffers.Vertices[5], B + (C - B) * 0.25);
	ExpectNear(Buffers.Vertices[6], C);
	EXPECT_EQ(Buffers.Triangles, (TArray<int32>{3, 4, 5, 3, 5, 6}));
	for (int32 Index = 3; Index < 7; ++Index)
	{
		EXPECT_EQ(Buffers.Normals[Index], FVector(0.0, 0.0, 1.0));
		EXPECT_EQ(Buffers.UV0[Index], FVector2D(0.0, 0.0));
		EXPECT_EQ(Buffers.VertexColors[Index], FLinearColor(0.03f, 0.42f, 0.72f, 1.0f));
	}

	// Dry corners leave the buffers as they were.
	const TArray<double> Dry = {0.0, -1.0, 0.0};
	Access::EmitProfileWaterTriangle(Dry, Buffers, 0, 1, 2);
	EXPECT_EQ(Buffers.Vertices.Num(), 7);
	EXPECT_EQ(Buffers.Triangles.Num(), 6);
}
