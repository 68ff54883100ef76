#!/usr/bin/python3
"""The speed case of speed_case.etp with the weighted scheme, as a student's notebook would
write it: the tridiagonal matrix of a layer built once, each layer's right-hand side with numpy
and the system solved by scipy.linalg.solve_banded; layers 0 and STEPS printed as the CSV that
teplo-run prints (step,t,i,x,u). No rounding of operands to 15 digits.
Usage: scipy_banded_case.py [N STEPS DT SIGMA]   (20000 100 1e-7 0.5)"""

import sys

import numpy as np
from scipy.linalg import solve_banded

n, steps, dt, sigma = 20000, 100, 1e-7, 0.5
if len(sys.argv) == 5:
    n, steps, dt, sigma = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
aa, b, L = 1.0, 1.0, 10.0
c = 0.5
h = L / n
x = np.arange(n + 1) * h
diffusion = aa / (h * h)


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


# The rows: the interior u'(1/dt + b) - sigma*D(u'[i-1] - 2u' + u'[i+1]) = ..., the ends u' = 0.6.
ab = np.zeros((3, n + 1))
ab[0, 2:] = -sigma * diffusion
ab[1, 1:-1] = 1 / dt + b + 2 * sigma * diffusion
ab[2, :-2] = -sigma * diffusion
ab[1, 0] = ab[1, -1] = 1.0

u = f2(x / L * 2 - 1)
t = 0.0
print("step,t,i,x,u")
write(0, t, u)
rhs = np.empty(n + 1)
for step in range(1, steps + 1):
    t_new = t + dt
    rhs[1:-1] = u[1:-1] / dt + (1 - sigma) * diffusion * (u[:-2] + (u[2:] - 2 * u[1:-1])) + f(x[1:-1], t_new)
    rhs[0] = rhs[-1] = 0.6
    u = solve_banded((1, 1), ab, rhs)
    t = t_new
write(steps, t, u)
