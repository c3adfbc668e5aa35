#pragma once

class ContentManager;
class RenderTarget2D;

// The bloom pass that composes the graded scene and the light target into a goal.
class BloomComponent {
public:
    static void Init(ContentManager* content);
    static void CreateTargs();
    // goal nullptr is the screen.
    static void Draw(RenderTarget2D* goal, RenderTarget2D* scene, RenderTarget2D* light);
};
