#!/usr/bin/python3
"""The speed case of speed_case.etp with the weighted scheme, as a student's notebook would
write it: the tridiagonal matrix of a layer built once, each layer's right-hand side with numpy
and the system solved by scipy.linalg.solve_banded; layers 0 and STEPS printed as the CSV that
teplo-run prints (step,t,i,x,u). No rounding of operands to 15 digits.
Usage: scipy_banded_case.py [N STEPS DT SIGMA]   (20000 100 1e-7 0.5)"""

import sys

import numpy as np
from scipy.linalg import solve_banded

from speed_case_problem import L, aa, b, f, initial, nodes, write

n, steps, dt, sigma = 20000, 100, 1e-7, 0.5
if len(sys.argv) == 5:
    n, steps, dt, sigma = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
h = L / n
x = nodes(n)
diffusion = aa / (h * h)


# The rows: the interior u'(1/dt + b) - sigma*D(u'[i-1] - 2u' + u'[i+1]) = ..., the ends u' = 0.6.
ab = np.zeros((3, n + 1))
ab[0, 2:] = -sigma * diffusion
ab[1, 1:-1] = 1 / dt + b + 2 * sigma * diffusion
ab[2, :-2] = -sigma * diffusion
ab[1, 0] = ab[1, -1] = 1.0

u = initial(x)
t = 0.0
print("step,t,i,x,u")
write(0, t, x, u)
rhs = np.empty(n + 1)
for step in range(1, steps + 1):
    t_new = t + dt
    rhs[1:-1] = u[1:-1] / dt + (1 - sigma) * diffusion * (u[:-2] + (u[2:] - 2 * u[1:-1])) + f(x[1:-1], t_new)
    rhs[0] = rhs[-1] = 0.6
    u = solve_banded((1, 1), ab, rhs)
    t = t_new
write(steps, t, x, u)
