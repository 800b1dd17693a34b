#pragma once
// The scene builders, one per scene.
void BuildBootScene();
void BuildLogoScene();
void BuildGameScene();
