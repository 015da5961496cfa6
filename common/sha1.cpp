// placeholder until the digest helper lands
