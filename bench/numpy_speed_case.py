#!/usr/bin/python3
"""The speed case of speed_case.etp written with numpy, as a student would: the same
explicit scheme, layers 0 and STEPS printed as the CSV that teplo-run prints
(step,t,i,x,u). No rounding of operands to 15 digits.
Usage: numpy_speed_case.py [N STEPS DT]   (20000 100 1e-7, the values of speed_case.etp)"""

import sys

import numpy as np

n, steps, dt = 20000, 100, 1e-7
if len(sys.argv) == 4:
    n, steps, dt = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
aa, b, L = 1.0, 1.0, 10.0
c = 0.5
h = L / n
x = np.arange(n + 1) * h


def f2(s):
    """The hill: 2(s+1)^2, 1-2s^2, 2(s-1)^2 on (-1,1), 0 outside."""
    return np.where((s <= -1) | (s >= 1), 0.0,
                    np.where(s < -0.5, 2 * (s + 1) ** 2,
                             np.where(s <= 0.5, 1 - 2 * s ** 2, 2 * (s - 1) ** 2)))


def f(x, t):
    return c * np.sin(x) * np.exp(-t) + x ** 2 / L


def write(step, t, u):
    i = np.arange(n + 1)
    table = np.column_stack([np.full(n + 1, step), np.full(n + 1, t), i, x, u])
    np.savetxt(sys.stdout, table, delimiter=",", fmt=["%d", "%.17g", "%d", "%.17g", "%.17g"])


u = f2(x / L * 2 - 1)
t = 0.0
print("step,t,i,x,u")
write(0, t, u)
for step in range(1, steps + 1):
    t_new = t + dt
    new = u.copy()
    new[1:-1] = (u[1:-1] / dt + (u[:-2] + (u[2:] - 2 * u[1:-1])) * (aa / (h * h)) + f(x[1:-1], t_new)) / (1 / dt + b)
    new[0] = 0.6
    new[-1] = 0.6
    u = new
    t = t_new
write(steps, t, u)
