-- Demo data: two companies, three users and the minimum configuration for
-- the stations to start.
--
-- Applied once per database after the migrations, as the superuser postgres,
-- in a single transaction.  Users are cluster-wide roles, so they are
-- created only when missing (a second database in the same cluster runs
-- this file too).  No passwords here: the setup script assigns them from
-- generated secrets.

INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, nome_fantasia)
VALUES (1, 'FRIGORIFICO MODELO LTDA', 'Frigorífico Modelo'),
       (2, 'FRIGORIFICO MODELO FILIAL SUL LTDA', NULL)
ON CONFLICT (codigo_empresa) DO NOTHING;

-- Station logins: members of kavro_estacao, never of kavro_user.  They reach
-- the application's privileges only through kavro.habilita_papel_kavro_user
-- and the installation's role password.  A role that already exists
-- (created for another database of the cluster) is brought to the same shape.
DO $$
DECLARE
    v_usuario text;
BEGIN
    FOREACH v_usuario IN ARRAY ARRAY['operador', 'supervisor', 'encarregado'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_usuario) THEN
            EXECUTE format('CREATE ROLE %I LOGIN INHERIT IN ROLE kavro_estacao', v_usuario);
        ELSE
            EXECUTE format('ALTER ROLE %I LOGIN INHERIT', v_usuario);
            IF pg_has_role(v_usuario, 'kavro_user', 'MEMBER') THEN
                EXECUTE format('REVOKE kavro_user FROM %I', v_usuario);
            END IF;
            EXECUTE format('GRANT kavro_estacao TO %I', v_usuario);
        END IF;
    END LOOP;
END
$$;

INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa)
VALUES ('operador', 1),
       ('supervisor', 1),
       ('encarregado', 1),
       ('supervisor', 2)
ON CONFLICT DO NOTHING;

INSERT INTO kavro.config_kavro (id_config_kavro)
VALUES (1)
ON CONFLICT DO NOTHING;

INSERT INTO kavro_ven.layout_exp (id_layout_exp, descricao, ativo)
VALUES (1, 'Etiqueta caixa carne bovina', 'S'),
       (2, 'Etiqueta linha', 'S')
ON CONFLICT (id_layout_exp) DO NOTHING;
