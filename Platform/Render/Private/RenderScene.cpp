/*
 * Empties mesh and scene lists for refilling; a scene's camera, exposure and sky light keep their
 * values.
 */
#include "RenderScene.h"

void FRenderMeshData::Reset()
{
	Positions.clear();
	Normals.clear();
	Colors.clear();
	UV0.clear();
	UV2.clear();
	Indices.clear();
}

void FRenderScene::Reset()
{
	Materials.clear();
	Meshes.clear();
	DirectionalLights.clear();
	PointLights.clear();
	Hud.Lines.clear();
	Hud.Texts.clear();
}
