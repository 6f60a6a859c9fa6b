using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The pixel scale helper, the kit camera with its resolution rules, and the screen anchor.
    public static class Kit2dCameraCases
    {
        public static IEnumerator PixelScale(CaseTable t)
        {
            Camera ortho = Kit2dFixtures.OrthographicCamera("Ortho", 5);
            GameObject holder = new GameObject("Scale");
            holder.SetActive(false);
            Kit2dPixelScaleHelper helper = holder.AddComponent<Kit2dPixelScaleHelper>();
            helper.ViewCamera = ortho;
            holder.SetActive(true);
            t.Exact("orthographic size 5: depthBase", helper.depthBase, 5);
            t.Exact("and no slope", helper.depthSlope, 0);
            helper.screenPixelHeight = 320;
            helper.Recompute();
            t.Exact("half the screen height doubles the base", helper.depthBase, 10);

            GameObject perspectiveObject = new GameObject("Perspective");
            perspectiveObject.transform.position = new Vector3(0, 0, -10);
            Camera perspective = perspectiveObject.AddComponent<Camera>();
            perspective.orthographic = false;
            perspective.fieldOfView = 60;
            helper.screenPixelHeight = 640;
            helper.ViewCamera = perspective;
            helper.Recompute();
            t.Near("60 degrees: the slope is tan 30", helper.depthSlope, 0.577350269f, 4);
            t.Near("and the base ten of it", helper.depthBase, 5.77350269f, 8);
            helper.screenPixelHeight = 320;
            helper.Recompute();
            t.Near("doubled by half the screen height", helper.depthSlope, 1.15470054f, 8);

            Camera own = holder.AddComponent<Camera>();
            own.orthographic = true;
            own.orthographicSize = 3;
            helper.screenPixelHeight = 640;
            helper.Recompute();
            t.True("a camera on the helper's object wins", helper.ViewCamera == own);
            t.Exact("and gives its size", helper.depthBase, 3);
            t.Exact("PerspectiveSize(90, -4)", Kit2dPixelScaleHelper.PerspectiveSize(90, -4), 4);
            t.True("Instance finds the helper", Kit2dPixelScaleHelper.Instance == helper);
            Object.DestroyImmediate(holder);
            Object.DestroyImmediate(perspectiveObject);
            Object.DestroyImmediate(ortho.gameObject);
            yield return null;
        }

        // A kit camera woken with the rules, on the screen of the moment.
        static Kit2dPixelCamera KitCamera(params Kit2dResolutionRule[] rules)
        {
            Camera camera = Kit2dFixtures.OrthographicCamera("Kit Camera", 1);
            camera.gameObject.SetActive(false);
            Kit2dPixelCamera kit = camera.gameObject.AddComponent<Kit2dPixelCamera>();
            kit.ruleTable = rules;
            camera.gameObject.SetActive(true);
            return kit;
        }

        static Kit2dResolutionRule Rule(Kit2dRuleScaleMode mode, Kit2dRulePlacement placement)
        {
            Kit2dResolutionRule rule = new Kit2dResolutionRule();
            rule.scaleMode = (int)mode;
            rule.placement = (int)placement;
            return rule;
        }

        // Screen pixels a design unit.
        static float ScaleOf(Kit2dPixelCamera kit)
        {
            return kit.ScreenPixelSize.x / kit.VisibleDesignSize.x;
        }

        public static IEnumerator Rules(CaseTable t)
        {
            yield return Kit2dFixtures.Screen(1024, 768);
            Kit2dPixelCamera showAll = KitCamera(Rule(Kit2dRuleScaleMode.ShowAll, Kit2dRulePlacement.CenterInScreen));
            t.Exact("ShowAll centred: offset", showAll.PixelOffset, new Vector2(0, -43));
            t.Near("visible width", showAll.VisibleDesignSize.x, 960, 4);
            t.Near("visible height", showAll.VisibleDesignSize.y, 720, 4);
            t.Exact("screen size", showAll.ScreenPixelSize, new Vector2(1024, 768));
            t.Near("scale", ScaleOf(showAll), 1.0666667f, 8);
            Matrix4x4 p = showAll.TargetCamera.projectionMatrix;
            t.Exact("no half-texel term on this platform: x", p.e03, -1);
            t.Exact("y", p.e13, -682.0f / 768.0f);
            Object.DestroyImmediate(showAll.gameObject);

            float[][] snapped = { new[] { 2304f, 1536f, 2f }, new[] { 672f, 448f, 0.5f }, new[] { 288f, 192f, 0.25f } };
            foreach (float[] c in snapped)
            {
                yield return Kit2dFixtures.Screen((int)c[0], (int)c[1]);
                Kit2dPixelCamera kit = KitCamera(Rule(Kit2dRuleScaleMode.ShowAllSnapped, Kit2dRulePlacement.ShiftByPixels));
                t.Near("ShowAllSnapped of " + c[0] / 960, ScaleOf(kit), c[2], 8);
                Object.DestroyImmediate(kit.gameObject);
            }

            Kit2dResolutionRule stretchRule = Rule(Kit2dRuleScaleMode.FillStretched, Kit2dRulePlacement.CenterInScreen);
            stretchRule.pixelShift = new Vector2(5, 5);
            yield return Kit2dFixtures.Screen(1920, 960);
            Kit2dPixelCamera stretched = KitCamera(stretchRule);
            t.Exact("FillStretched keeps no offset", stretched.PixelOffset, Vector2.Zero);
            t.Near("and scales each axis: x", stretched.VisibleDesignSize.x, 960, 2);
            t.Near("y", stretched.VisibleDesignSize.y, 640, 2);
            Object.DestroyImmediate(stretched.gameObject);

            Kit2dResolutionRule fixedRule = Rule(Kit2dRuleScaleMode.UseFixedScale, Kit2dRulePlacement.ShiftByPixels);
            fixedRule.fixedScale = 2;
            fixedRule.pixelShift = new Vector2(10, 20);
            yield return Kit2dFixtures.Screen(400, 300);
            Kit2dPixelCamera fixedScale = KitCamera(fixedRule);
            t.Exact("fixed scale: the offset is the negated shift", fixedScale.PixelOffset, new Vector2(-10, -20));
            t.Exact("and the visible area halves", fixedScale.VisibleDesignSize, new Vector2(200, 150));
            t.Exact("visible rect", fixedScale.VisibleDesignRect, new Rect(-5, 140, 200, -150));

            Kit2dResolutionRule other = Rule(Kit2dRuleScaleMode.UseFixedScale, Kit2dRulePlacement.ShiftByPixels);
            other.width = 123;
            fixedScale.ruleTable = new[] { other };
            fixedScale.zoom = 2;
            fixedScale.RecomputeProjection();
            t.Exact("zoom without a matching rule does nothing", fixedScale.VisibleDesignSize, new Vector2(400, 300));
            t.True("and no rule is active", fixedScale.ActiveRule == null);
            Object.DestroyImmediate(fixedScale.gameObject);
            yield return Kit2dFixtures.PhoneScreen();
        }

        public static IEnumerator CurrentCamera(CaseTable t)
        {
            yield return Kit2dFixtures.Screen(320, 240);
            Kit2dPixelCamera plain = KitCamera();
            t.True("a woken camera is current", Kit2dPixelCamera.Current == plain);
            Camera clippingCamera = Kit2dFixtures.OrthographicCamera("Clipping", 1);
            clippingCamera.gameObject.SetActive(false);
            Kit2dPixelCamera clipping = clippingCamera.gameObject.AddComponent<Kit2dPixelCamera>();
            clipping.clipToRegion = true;
            clippingCamera.gameObject.SetActive(true);
            yield return null;
            t.True("a clipping camera never becomes current", Kit2dPixelCamera.Current == plain);
            t.Exact("its projection follows its own pixels", clipping.VisibleDesignSize, new Vector2(320, 240));

            plain.settingsSource = clipping;
            clipping.settingsSource = plain;
            t.True("a loop of settings sources ends", plain.SettingsCamera == clipping || plain.SettingsCamera == plain);
            plain.settingsSource = plain;
            t.True("a camera naming itself uses its own settings", plain.SettingsCamera == plain);

            Matrix4x4 written = plain.TargetCamera.projectionMatrix;
            Matrix4x4 nudged = written;
            nudged.e00 += 1e-6f;
            plain.TargetCamera.projectionMatrix = nudged;
            plain.RecomputeProjection();
            t.Exact("a projection within the threshold is left as it is", plain.TargetCamera.projectionMatrix, nudged);
            plain.TargetCamera.ResetProjectionMatrix();
            plain.RecomputeProjection();
            t.Exact("a changed one is written again", plain.TargetCamera.projectionMatrix, written);
            Object.DestroyImmediate(clipping.gameObject);
            Object.DestroyImmediate(plain.gameObject);
            yield return Kit2dFixtures.PhoneScreen();
            t.True("a destroyed camera is no current one", Kit2dPixelCamera.Current == null);
        }

        public static IEnumerator Anchor(CaseTable t)
        {
            yield return Kit2dFixtures.Screen(960, 640);
            Kit2dPixelCamera kit = KitCamera();
            t.Exact("the camera shows the design area", kit.VisibleDesignRect, new Rect(0, 640, 960, -640));
            object[][] cases = {
                new object[] { Kit2dScreenAnchorPoint.BottomRightCorner, new Vector2(-10, 10), new Vector3(950, 10, 3) },
                new object[] { Kit2dScreenAnchorPoint.Middle, Vector2.Zero, new Vector3(480, 320, 3) },
                new object[] { Kit2dScreenAnchorPoint.TopLeftCorner, new Vector2(5, -5), new Vector3(5, 635, 3) },
                new object[] { (Kit2dScreenAnchorPoint)9, new Vector2(1, 2), new Vector3(1, 2, 0) }
            };
            foreach (object[] c in cases)
            {
                GameObject anchored = new GameObject("Anchored");
                anchored.transform.parent = kit.transform;
                anchored.transform.localPosition = new Vector3(7, 7, 3);
                Kit2dScreenAnchor anchor = anchored.AddComponent<Kit2dScreenAnchor>();
                anchor.anchorCamera = kit;
                anchor.anchorPoint = (int)(Kit2dScreenAnchorPoint)c[0];
                anchor.anchorOffset = (Vector2)c[1];
                anchor.Reanchor();
                t.Exact("anchor " + c[0], anchored.transform.localPosition, (Vector3)c[2]);
                Object.DestroyImmediate(anchored);
            }
            GameObject loose = new GameObject("Loose");
            loose.transform.localPosition = new Vector3(7, 7, 3);
            loose.AddComponent<Kit2dScreenAnchor>().anchorPoint = (int)Kit2dScreenAnchorPoint.Middle;
            yield return null;
            t.Exact("without a camera the position is never touched", loose.transform.localPosition, new Vector3(7, 7, 3));
            Object.DestroyImmediate(loose);
            Object.DestroyImmediate(kit.gameObject);
            yield return Kit2dFixtures.PhoneScreen();
        }
    }
}
