"""A film on a substrate: the envelope method, the substrate's index, the fringe orders with a
dispersion and the absorption-edge fit, against films computed here with numpy (Swanepoel's
transmittance of a film on a thick substrate) and fits made here with scipy."""
import pickle

import numpy
import pytest

import lumo


def film_transmittance(lam, d_nm, a, b, s, gap_ev=None, urbach=0.025, strength=1e5):
    """T = A x / (B - C x cos φ + D x²), φ = 4 π n d / λ, n = a + b / λ², x = exp(-α d) with
    the simulated film's edge (a direct gap joined to a 25 meV Urbach tail)."""
    n = a + b / lam**2
    x = numpy.ones_like(lam)
    if gap_ev is not None:
        e = 1239.84 / lam
        joint = gap_ev + urbach / 2
        at_joint = strength * numpy.sqrt(urbach / 2) / joint
        alpha = numpy.where(e >= joint, strength * numpy.sqrt(numpy.abs(e - gap_ev)) / e,
                            at_joint * numpy.exp((e - joint) / urbach))
        x = numpy.exp(-alpha * d_nm * 1e-7)
    A = 16 * n * n * s
    B = (n + 1)**3 * (n + s * s)
    C = 2 * (n * n - 1) * (n * n - s * s)
    D = (n - 1)**3 * (n - s * s)
    phi = 4 * numpy.pi * n * d_nm / lam
    return A * x / (B - C * x * numpy.cos(phi) + D * x * x)


def two_micron_film():
    lam = numpy.linspace(500, 1500, 4000, endpoint=False)
    return lam, film_transmittance(lam, 2000, 2.3, 4e4, 1.52)


def test_a_transparent_film_gives_its_thickness_and_dispersion_back():
    lam, t = two_micron_film()
    r = lumo.film_envelope(lam, t, substrate_index=1.52)
    assert r.thickness_um == pytest.approx(2.0, rel=5e-4)
    assert r.thickness_sigma_um < 0.002
    assert r.cauchy[0] == pytest.approx(2.3, abs=2e-3)
    assert r.cauchy[1] == pytest.approx(4e4, rel=0.02)
    assert r.counted == len(r.extrema_nm) and r.counted > 20
    assert set(r.kind) == {"max", "min"}
    # Whole orders at the maxima, half orders at the minima.
    frac = numpy.mod(r.order, 1)
    numpy.testing.assert_array_equal(frac, numpy.where(numpy.array(r.kind) == "max", 0, .5))
    # Every point: the Cauchy index, and no absorption in a transparent film.
    numpy.testing.assert_allclose(r.index, r.cauchy[0] + r.cauchy[1] / lam**2, rtol=1e-12)
    assert numpy.nanmax(numpy.abs(r.alpha_cm)) < 50
    assert r.thickness_text.startswith("d = ") and r.thickness_text.endswith("extremos)")
    assert r.cauchy_text.startswith("n(λ) = A + B/λ²: A = 2.30")


def test_results_are_read_only_pickle_and_show_themselves():
    lam, t = two_micron_film()
    r = lumo.film_envelope(lam, t)
    for name in ("cauchy", "cauchy_sigma", "extrema_nm", "n2", "index", "alpha_cm",
                 "envelope_max", "wavelength_nm", "counts", "cauchy_covariance"):
        array = getattr(r, name)
        assert array.dtype in (numpy.float64, numpy.bool_), name
        assert not array.flags.writeable, name
        with pytest.raises(ValueError):
            array[0] = 0
    back = pickle.loads(pickle.dumps(r))
    assert back.thickness_um == r.thickness_um
    numpy.testing.assert_array_equal(back.n2, r.n2)
    numpy.testing.assert_array_equal(back.cauchy_covariance, r.cauchy_covariance)
    assert repr(r).startswith("FilmAnalysis(thickness_um=") and "counted=" in repr(r)
    assert "<table>" in r._repr_html_()


def test_a_simulated_double_mode_scan_of_a_dispersive_film_on_glass():
    s = lumo.simulate_scan("capa", start_nm=600, end_nm=1560, points=3000, duration_s=150,
                           thickness_um=1.0, index=2.6, dispersion_nm2=2.5e4, gap_ev=1.9,
                           substrate_index=1.52, double_mode=True)
    r = lumo.film_envelope(s, substrate_index=1.52)
    assert abs(r.thickness_um - 1.0) < 3 * r.thickness_sigma_um
    assert r.thickness_um == pytest.approx(1.0, rel=3e-3)


def test_hand_placed_extremes_and_a_c_term():
    lam, t = two_micron_film()
    found = lumo.film_envelope(lam, t)
    given = [(l, k) for l, k in zip(found.extrema_nm, found.kind)]
    again = lumo.film_envelope(lam, t, extrema=given, c_term=True)
    assert len(again.cauchy) == 3
    assert again.thickness_um == pytest.approx(found.thickness_um, rel=1e-3)
    with pytest.raises(ValueError, match="'max' or 'min'|\"max\" or \"min\""):
        lumo.film_envelope(lam, t, extrema=[(900.0, "top")] * 4)


@pytest.mark.parametrize("lam,t,message", [
    (numpy.linspace(500, 900, 100), numpy.full(100, .8), "al menos 4 extremos"),
    (numpy.linspace(500, 900, 10), numpy.full(10, .8), "muy pocos puntos"),
    (numpy.linspace(500, 900, 100), numpy.full(99, .8), "same length"),
    (numpy.linspace(900, 500, 100), numpy.full(100, .8), "increase"),
])
def test_what_the_method_cannot_take_is_a_value_error(lam, t, message):
    with pytest.raises(ValueError, match=message):
        lumo.film_envelope(lam, t)


def test_the_substrate_index_must_lie_between_1_and_4():
    lam, t = two_micron_film()
    with pytest.raises(ValueError, match="entre 1 y 4"):
        lumo.film_envelope(lam, t, substrate_index=0.5)


def test_the_bare_substrate_both_ways():
    # s = 1/T + sqrt(1/T² - 1); T = 2 s / (s² + 1).
    assert lumo.substrate_index(0.9) == pytest.approx(1 / .9 + numpy.sqrt(1 / .81 - 1), rel=1e-15)
    assert lumo.substrate_index(2 * 1.52 / (1.52**2 + 1)) == pytest.approx(1.52, rel=1e-12)
    s = lumo.simulate_scan("sustrato", start_nm=500, end_nm=900, points=500, duration_s=50,
                           substrate_index=1.46, double_mode=True)
    assert lumo.substrate_index(float(numpy.mean(s.intensity))) == pytest.approx(1.46, abs=0.01)
    for t in (0.0, 1.2, -0.3):
        with pytest.raises(ValueError):
            lumo.substrate_index(t)


def test_the_fringe_orders_with_a_dispersion():
    # Maxima of a 2 µm film of n = 2.3 + 4e4/λ²: 2 n d / λ = m, by Newton's method.
    maxima = []
    for m in range(10, 25):
        lam = 4600.0 / m * 2
        for _ in range(60):
            f = 4000 * (2.3 + 4e4 / lam**2) / lam - m
            df = -4000 * (2.3 + 3 * 4e4 / lam**2) / lam**2
            lam -= f / df
        if 400 <= lam <= 1000:
            maxima.append(lam)
    d, sigma = lumo.order_thickness(maxima, index=2.3, dispersion_nm2=4e4)
    assert d == pytest.approx(2.0, rel=1e-6)
    plain, plain_sigma = lumo.order_thickness(maxima, index=2.3)
    assert plain > 2.2 and abs(plain - 2.0) > 10 * plain_sigma
    with pytest.raises(ValueError):
        lumo.order_thickness([600.0, 620.0], index=2.3)


def edge_points(p, gap, urbach, strength, d_cm):
    """200 points, 1.30-1.50 eV, transmittance exp(-α d) + 0.01 sin(7.3 i), as the C++ test."""
    i = numpy.arange(200)
    e = 1.30 + 0.20 * i / 199
    joint = gap + p * urbach
    at_joint = strength * (p * urbach)**p / joint
    alpha = numpy.where(e >= joint, strength * numpy.abs(e - gap)**p / e,
                        at_joint * numpy.exp((e - joint) / urbach))
    tau = numpy.exp(-alpha * d_cm) + 0.01 * numpy.sin(7.3 * i)
    keep = tau > 0
    return e[keep], -numpy.log(tau[keep]) / d_cm


def test_the_edge_fit_gives_scipys_least_squares():
    # scipy.optimize.least_squares on (exp(-α_model d) - exp(-α d)) / σ_τ, see the C++ test.
    e, a = edge_points(0.5, 1.42, 0.025, 1e5, 2e-4)
    r = lumo.absorption_edge(e, a, thickness_um=2, from_ev=1.0, to_ev=2.0)
    assert r.gap_ev == pytest.approx(1.4200068866842273, abs=1e-8)
    assert r.gap_sigma_ev == pytest.approx(0.0002798982053733604, rel=1e-4)
    assert r.urbach_mev == pytest.approx(25.000836810259462, abs=1e-5)
    assert r.strength == pytest.approx(100017.92709345045, rel=1e-7)
    assert r.chi2_red == pytest.approx(3.1794952496690647, rel=1e-6)
    assert r.points == 200
    numpy.testing.assert_allclose(r.residual, r.alpha_cm - r.best_fit)
    assert pickle.loads(pickle.dumps(r)).gap_ev == r.gap_ev
    e, a = edge_points(2.0, 1.40, 0.03, 4e4, 5e-4)
    r = lumo.absorption_edge(e, a, thickness_um=5, transition="indirect", from_ev=1, to_ev=2)
    assert r.gap_ev == pytest.approx(1.39966448172923, abs=1e-8)
    assert r.lines[2].endswith("cm^-1 eV^-1")


def test_the_edge_fit_refuses_what_it_cannot_take():
    e, a = edge_points(0.5, 1.42, 0.025, 1e5, 2e-4)
    with pytest.raises(ValueError):
        lumo.absorption_edge(e, a, thickness_um=0)
    with pytest.raises(ValueError):
        lumo.absorption_edge(e, a, thickness_um=2, transition="tauc")
    with pytest.raises(ValueError):
        lumo.absorption_edge(e, a[:-1], thickness_um=2)
    with pytest.raises(lumo.RunError):
        lumo.absorption_edge(e, a, thickness_um=2, from_ev=1.30, to_ev=1.31)
