/*
 * Advances a spring by one time step, updating the caller's velocity and returning the new
 * position.
 */
#include "platform/core/Math.h"

namespace platform::mathf {

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Keeps the division below finite when smoothTime is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.x * change.x + change.y * change.y + change.z * change.z;
    // Limits the distance the spring sees: maxSpeed 10 and smoothTime 0.5 allow 5 units.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vec3 output = target + (change + temp) * exp;
    Vec3 a = originalTo - current, b = output - originalTo;
    if (a.x * b.x + a.y * b.y + a.z * b.z > 0) {
        output = originalTo;
        // output already equals the target here, so the spring comes to rest.
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3{};
    }
    return output;
}

}  // namespace platform::mathf
